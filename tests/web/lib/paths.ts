import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../../..');
export const launcherDir = path.join(repo, 'web', 'launcher');
export const studioDir = path.join(repo, 'web', 'kilnworks');
/** The page as the tests build it; kept apart from web/launcher/dist, which the app embeds. */
export const pageDir = path.join(repo, 'tests', 'web', '.page');
