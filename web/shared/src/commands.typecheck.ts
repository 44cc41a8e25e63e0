// Checked by the type check only (never run): the command and event tables must refuse what
// the core would refuse at run time.
import { invoke, listen } from './bridge';

export async function typecheck(): Promise<void> {
  const mods = await invoke('list_mods', { profileId: 'p' });
  const first: string = mods[0].filename;
  const pid: number = await invoke('launch', { profileId: 'p' });
  await invoke('list_profiles');
  await invoke('launch_minecraft', { projectPath: 'a', gradleCommand: 'runClient', projectData: '{}' });
  await listen('minecraft://log', (e) => e.payload.line.length);
  await listen('ai-done', (e) => e.payload.toFixed());
  void [first, pid];

  // @ts-expect-error an unknown command
  await invoke('list_mod', { profileId: 'p' });
  // @ts-expect-error the argument is named profileId
  await invoke('list_mods', { id: 'p' });
  // @ts-expect-error delete_profile alone names its argument id
  await invoke('delete_profile', { profileId: 'p' });
  // @ts-expect-error a command with arguments needs them
  await invoke('launch');
  // @ts-expect-error enabled is a boolean
  await invoke('set_mod_enabled', { profileId: 'p', filename: 'a.jar', enabled: 'true' });
  // @ts-expect-error the answer is a list of records, not text
  const wrong: string = await invoke('list_mods', { profileId: 'p' });
  // @ts-expect-error an unknown event
  await listen('minecraft://logs', () => {});
  // @ts-expect-error the exit payload has no line
  await listen('minecraft://exit', (e) => e.payload.line);
  void wrong;
}
