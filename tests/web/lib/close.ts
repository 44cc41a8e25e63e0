import type http from 'node:http';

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
