// Checked by the type check only (never run): the command and event tables must refuse what
// the core would refuse at run time.
import { invoke, listen } from './bridge';
import type { ArgDifference, ArgsOf, Holds, MarkedDeclared, NoneLeft } from './commands';
import type { RegisteredArgs } from './commands.generated';

type None = Record<string, never>;

// The table's check against the registered names: nothing left holds, a leftover name fails.
export type NothingLeft = Holds<NoneLeft<never>>;
// @ts-expect-error a registered command the table does not type
export type OneLeft = Holds<NoneLeft<'greet'>>;

// The arguments' check: the table's own spelling holds, every kind of difference fails.
export type SameArgs = Holds<NoneLeft<ArgDifference<ArgsOf<'launch_minecraft'>, RegisteredArgs['launch_minecraft']>>>;
// @ts-expect-error an argument the core does not declare
export type ExtraArg = Holds<NoneLeft<ArgDifference<{ profileId: string; force: boolean }, RegisteredArgs['launch']>>>;
// @ts-expect-error an argument the core declares that the table leaves out
export type MissingArg = Holds<NoneLeft<ArgDifference<None, RegisteredArgs['launch']>>>;
// @ts-expect-error an argument the core requires typed as one that may be left out
export type LooseArg = Holds<NoneLeft<ArgDifference<{ profileId?: string }, RegisteredArgs['launch']>>>;
// @ts-expect-error an argument typed as something the core refuses
export type WrongArg = Holds<NoneLeft<ArgDifference<{ profileId: number }, RegisteredArgs['launch']>>>;

// The answers' check: a command the core declares an answer for must be marked in the table.
export type AllMarked = Holds<NoneLeft<Exclude<'get_config' | 'list_mods', MarkedDeclared>>>;
// @ts-expect-error a declared answer the table does not mark (greet's answer is not declared)
export type OneUnmarked = Holds<NoneLeft<Exclude<'get_config' | 'greet', MarkedDeclared>>>;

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
  void [first, pid, env.dataDir.length, keys.openrouterKey.length, update.available, origin];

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
  // @ts-expect-error the studio's keys are stored for a known service only
  await invoke('kilnworks_store_api_key', { provider: 'openai', key: 'k' });
  // @ts-expect-error an unknown event
  await listen('minecraft://logs', () => {});
  // @ts-expect-error the exit payload has no line
  await listen('minecraft://exit', (e) => e.payload.line);
  // @ts-expect-error the update check's answer names the offered version `latest`
  void update.version;
  // @ts-expect-error a declared answer is never the table's marker
  const marker: { declaredByTheCore: true } = await invoke('get_config');
  void [wrong, marker];
}
