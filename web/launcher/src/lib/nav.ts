import type { TextKey } from './i18n/en';
import type { ViewId } from './types';

export const NAV: { id: ViewId; key: TextKey; icon: string }[] = [
  { id: 'home', key: 'nav.home', icon: 'home' },
  { id: 'mods', key: 'nav.mods', icon: 'star' },
  { id: 'sync', key: 'nav.sync', icon: 'sync' },
  { id: 'friends', key: 'nav.friends', icon: 'friends' },
  { id: 'kilnworks', key: 'nav.kilnworks', icon: 'wrench' },
  { id: 'settings', key: 'nav.settings', icon: 'gear' },
];

/** The friends badge: nothing at 0, the number up to 99, then "99+". */
export function badgeText(unread: number, pendingIn: number): string {
  const sum = (Number(unread) || 0) + (Number(pendingIn) || 0);
  if (sum <= 0) return '';
  return sum > 99 ? '99+' : String(sum);
}
