import http from 'node:http';
import type { AddressInfo } from 'node:net';

/**
 * Stops a loopback server now. `server.close()` alone waits for every keep-alive
 * connection a browser or the core still holds open, which can outlast a test hook.
 */
export function closeServer(server: http.Server): Promise<void> {
  return new Promise<void>((done) => {
    server.close(() => done());
    server.closeAllConnections();
  });
}

/** Serves `handler` on 127.0.0.1 at a free port: its port, base address (no trailing slash) and stop. */
export async function loopback(handler: http.RequestListener): Promise<{ port: number; base: string; close: () => Promise<void> }> {
  const server = http.createServer(handler);
  await new Promise<void>((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address() as AddressInfo;
  return { port, base: `http://127.0.0.1:${port}`, close: () => closeServer(server) };
}
