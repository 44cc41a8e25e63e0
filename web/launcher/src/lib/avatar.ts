import { isWebUrl } from '@quor/shared';
import type { Account } from './types';

// Two public player-head services; the second is asked only when the first fails.
export const HEAD_SERVICE = 'https://mc-heads.net';
export const HELM_SERVICE = 'https://minotar.net';

/** The uuid in its 8-4-4-4-12 form when it is 32 hexadecimal digits, else as given. */
export function hyphenatedUuid(uuid: string): string {
  const plain = uuid.replace(/-/g, '');
  if (!/^[0-9a-fA-F]{32}$/.test(plain)) return uuid;
  return [plain.slice(0, 8), plain.slice(8, 12), plain.slice(12, 16), plain.slice(16, 20), plain.slice(20)].join('-');
}

/** The picture addresses to try in order; an offline account has none. */
export function avatarSources(a: Pick<Account, 'uuid' | 'kind'>): string[] {
  if (a.kind !== 'online') return [];
  return [
    `${HEAD_SERVICE}/avatar/${encodeURIComponent(hyphenatedUuid(a.uuid))}/64`,
    `${HELM_SERVICE}/helm/${encodeURIComponent(a.uuid)}/64.png`,
  ];
}

/** The letter tile of an offline account: the name's first character in upper case. */
export function initialOf(name: string): string {
  const first = [...(name ?? '')][0] ?? '?';
  return first.toUpperCase();
}

/** A friend's picture: the service's own address when it is a web address, then the helm. */
export function friendAvatarSources(entry: { uuid: string; avatar?: string }): string[] {
  const first =
    typeof entry.avatar === 'string' && isWebUrl(entry.avatar)
      ? entry.avatar
      : `${HEAD_SERVICE}/avatar/${encodeURIComponent(entry.uuid)}/64`;
  return [first, `${HELM_SERVICE}/helm/${encodeURIComponent(entry.uuid)}/64.png`];
}
