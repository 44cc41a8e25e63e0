// Checked by the type check only (never run): the generated command and event tables must
// refuse what the core would refuse at run time, and type each answer as the core writes it.
import { invoke, listen } from './bridge';

export async function typecheck(): Promise<void> {
  const mods = await invoke('list_mods', { profileId: 'p' });
  const first: string = mods[0].filename;
  const pid: number = await invoke('launch', { profileId: 'p' });
  await invoke('list_profiles');
  await invoke('launch_minecraft', { projectPath: 'a', gradleCommand: 'runClient', projectData: '{}' });
  await listen('minecraft://log', (e) => e.payload.line.length);
  await listen('ai-done', (e) => e.payload.toFixed());
  await listen('ai-output', (e) => e.request?.length);
  const env = await invoke('kilnworks_environment');
  const keys = await invoke('kilnworks_load_api_keys');
  await invoke('kilnworks_store_api_key', { provider: 'openrouter', key: 'k' });
  await invoke('send_ai_message_api', {
    apiKey: 'k',
    model: 'm',
    provider: 'anthropic',
    message: 'hi',
    context: '{}',
    requestId: 'r1',
  });
  const update = await invoke('check_update');
  const origin: string | undefined = env.sources['mojang'];
  const doc: string = await invoke('load_project_from_file', { filePath: '/p.json' });
  const nothing: null = await invoke('kill_instance', { profileId: 'p' });
  void [first, pid, env.dataDir.length, keys.openrouterKey.length, update.available, origin, doc, nothing];

  // @ts-expect-error an unknown command
  await invoke('list_mod', { profileId: 'p' });
  // @ts-expect-error the argument is named profileId
  await invoke('list_mods', { id: 'p' });
  // @ts-expect-error delete_profile alone names its argument id
  await invoke('delete_profile', { profileId: 'p' });
  // @ts-expect-error a command with arguments needs them
  await invoke('launch');
  // @ts-expect-error an argument the core requires may not be left out
  await invoke('launch_minecraft', { projectPath: 'a', projectData: '{}' });
  // @ts-expect-error enabled is a boolean
  await invoke('set_mod_enabled', { profileId: 'p', filename: 'a.jar', enabled: 'true' });
  // @ts-expect-error the answer is a list of records, not text
  const wrong: string = await invoke('list_mods', { profileId: 'p' });
  // @ts-expect-error a launch answers the game's process id, not text
  const pidText: string = await invoke('launch', { profileId: 'p' });
  // @ts-expect-error the studio's keys are stored for a known service only
  await invoke('kilnworks_store_api_key', { provider: 'openai', key: 'k' });
  // @ts-expect-error an unknown event
  await listen('minecraft://logs', () => {});
  // @ts-expect-error the exit payload has no line
  await listen('minecraft://exit', (e) => e.payload.line);
  // @ts-expect-error the update check's answer names the offered version `latest`
  void update.version;
  void [wrong, pidText];
}
