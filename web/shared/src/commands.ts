// Every core command with the arguments it reads and the answer it gives, and every core event
// with its payload. `invoke` and `listen` take their names and shapes from these two tables, so
// a misspelt command, a missing argument or a wrongly read answer fails the type check instead
// of the player's click. The command names and their argument keys are held against the core's
// registry both ways (commands.generated.ts, written from it): a command the core registers but
// this table does not type, one typed here that the core does not register, an argument only one
// side names or only one side lets out, or one typed here as something the core would refuse,
// fails the type check. A command whose answer the core declares is marked Declared here and
// answers the generated type (RegisteredResults); a mark without a declaration, or a declaration
// without a mark, fails the type check. The events and their payloads are the core's event table itself
// (events.generated.ts, written from it).

import type { Account, AppConfig, ModrinthProject, Profile } from './records';
import type { RegisteredArgs, RegisteredCommand, RegisteredResults } from './commands.generated';
import type { RegisteredEvents } from './events.generated';

type None = Record<string, never>;
type Cmd<A, R> = { args: A; result: R };
/**
 * The answer of a command that declares it in the core: its type is the generated one
 * (RegisteredResults), never retyped here.
 */
export interface Declared {
  readonly declaredByTheCore: true;
}

export interface Commands {
  // Application shell and data
  get_config: Cmd<None, Declared>;
  set_config: Cmd<{ cfg: AppConfig }, null>;
  list_profiles: Cmd<None, Declared>;
  /** Fields left out take the new-profile defaults; an omitted `folder` keeps the stored one. */
  save_profile: Cmd<{ profile: Partial<Profile> }, Declared>;
  /** Changes only the named fields of a stored profile, over the record as stored now. */
  update_profile_fields: Cmd<{ profileId: string; fields: Partial<Profile> }, Declared>;
  delete_profile: Cmd<{ id: string }, null>;
  open_instance_folder: Cmd<{ profileId: string }, null>;
  image_data_uri: Cmd<{ path: string }, string>;
  import_vanilla: Cmd<{ profileId: string; includeWorlds: boolean }, Declared>;
  /** Where the vanilla import looks (null: the system names no place) and whether it is there. */
  vanilla_game_dir: Cmd<None, Declared>;
  window_minimize: Cmd<None, null>;
  window_close: Cmd<None, null>;
  window_toggle_maximize: Cmd<None, null>;
  set_accent_icon: Cmd<{ green: boolean }, null>;
  check_update: Cmd<None, Declared>;
  install_update: Cmd<None, null>;
  greet: Cmd<{ name: string }, string>;

  // Accounts and sign-in
  /** False when this copy has no Microsoft client id: a sign-in cannot start. */
  auth_microsoft_available: Cmd<None, Declared>;
  auth_request_device_code: Cmd<None, Declared>;
  auth_poll: Cmd<{ deviceCode: string }, Declared>;
  auth_offline: Cmd<{ name: string }, Declared>;
  set_active_account: Cmd<{ account: Account }, null>;
  switch_account: Cmd<{ uuid: string }, Declared>;
  list_accounts: Cmd<None, Declared>;
  remove_account: Cmd<{ uuid: string }, Declared>;
  get_active_account: Cmd<None, Declared>;
  logout: Cmd<None, Declared>;
  social_session: Cmd<None, string>;
  /** Origin of the friends service (the build's, or a test's local fake). */
  social_base: Cmd<None, string>;

  // Game install and launch
  launch: Cmd<{ profileId: string }, number>;
  is_running: Cmd<{ profileId: string }, boolean>;
  list_running: Cmd<None, string[]>;
  kill_instance: Cmd<{ profileId: string }, null>;
  list_mc_versions: Cmd<{ includeSnapshots: boolean }, Declared>;
  list_fabric_loaders: Cmd<{ mc: string }, string[]>;
  /** Game versions Fabric (and so Quilt) has loaders for. */
  list_fabric_game_versions: Cmd<None, string[]>;
  /** Game versions Forge or NeoForge (`loader` "forge" or "neoforge") has builds for. */
  list_forge_game_versions: Cmd<{ loader: string }, string[]>;

  // Mod content
  list_mods: Cmd<{ profileId: string }, Declared>;
  set_mod_enabled: Cmd<{ profileId: string; filename: string; enabled: boolean }, null>;
  delete_mod: Cmd<{ profileId: string; filename: string }, null>;
  modrinth_search: Cmd<{ query: string; loader: string; gameVersion: string }, Declared>;
  modrinth_versions: Cmd<{ id: string; loader: string; gameVersion: string }, Declared>;
  modrinth_project: Cmd<{ id: string }, ModrinthProject>;
  modrinth_install_version: Cmd<{ profileId: string; versionId: string }, string>;
  modrinth_install: Cmd<{ profileId: string; projectId: string; loader: string; gameVersion: string }, string>;
  curseforge_search: Cmd<{ query: string; loader: string; gameVersion: string }, Declared>;
  curseforge_install: Cmd<{ profileId: string; projectId: string; loader: string; gameVersion: string }, string>;
  export_profile: Cmd<{ profileId: string; dest: string }, string>;
  /** The new profile; `left_out` names the pack's entries that were not unpacked, when there are any. */
  import_profile: Cmd<{ src: string }, Declared>;

  // Server mod sync
  sync_server: Cmd<{ profileId: string; url: string }, Declared>;
  resolve_server: Cmd<{ input: string }, Declared>;
  preview_manifest: Cmd<{ input: string }, Declared>;

  // Mod-creator studio
  check_system_requirements: Cmd<None, Declared>;
  create_project_directory: Cmd<{ projectPath: string }, string>;
  write_project_file: Cmd<{ filePath: string; content: string }, string>;
  execute_gradle_command: Cmd<{ projectPath: string; command: string; args: string[] }, string>;
  launch_minecraft: Cmd<{ projectPath: string; gradleCommand: string; projectData: string; ramGb?: number | null }, string>;
  stop_minecraft: Cmd<None, string>;
  download_gradle_wrapper: Cmd<{ projectPath: string }, string>;
  export_project_as_jar: Cmd<{ projectPath: string; outputPath: string; projectData?: string }, Declared>;
  open_file_explorer: Cmd<{ path: string }, string>;
  save_project_to_file: Cmd<{ filePath: string; projectJson: string }, string>;
  load_project_from_file: Cmd<{ filePath: string }, string>;
  /** The chosen file's path; empty when the dialog was cancelled. */
  save_project_dialog: Cmd<{ projectJson: string }, string>;
  /** The chosen file's path; empty when the dialog was cancelled. */
  save_export_dialog: Cmd<{ fileName: string; dataUrl: string }, string>;
  /** The chosen document's text; empty when the dialog was cancelled. */
  load_project_dialog: Cmd<None, string>;
  /** Where the studio's runs live and where its version catalogue comes from. */
  kilnworks_environment: Cmd<None, Declared>;
  /** Both stored assistant keys, empty where none is stored. */
  kilnworks_load_api_keys: Cmd<None, Declared>;
  kilnworks_store_api_key: Cmd<{ provider: AiProvider; key: string }, null>;
  check_claude_cli: Cmd<None, boolean>;
  /** `requestId` comes back with every "ai-*" event of this answer. */
  send_ai_message: Cmd<
    {
      message: string;
      context: string;
      requestId?: string;
      history?: string | null;
      model?: string | null;
      effort?: string | null;
      images?: string[] | null;
    },
    string
  >;
  send_ai_message_api: Cmd<
    {
      apiKey: string;
      model: string;
      provider?: AiProvider;
      effort?: string | null;
      message: string;
      context: string;
      requestId?: string;
      history?: string | null;
      images?: string[] | null;
    },
    string
  >;
  stop_ai_message: Cmd<None, string>;
}

/** The services the studio's assistant talks to with a key of the player's. */
export type AiProvider = 'anthropic' | 'openrouter';

// The names the core registers but the table does not type, and the names the table types but
// the core does not register, must both be none; otherwise the type check fails naming them.
/** `true` when `Names` is empty, else the names themselves (so the error message lists them). */
export type NoneLeft<Names> = [Names] extends [never] ? true : Names;
/** Refuses anything but `true`. */
export type Holds<T extends true> = T;
export type EveryRegisteredCommandIsTyped = Holds<NoneLeft<Exclude<RegisteredCommand, keyof Commands>>>;
export type EveryTypedCommandIsRegistered = Holds<NoneLeft<Exclude<keyof Commands, RegisteredCommand>>>;

export type CommandName = keyof Commands;
export type ArgsOf<C extends CommandName> = Commands[C]['args'];
export type ResultOf<C extends CommandName> = C extends keyof RegisteredResults
  ? RegisteredResults[C]
  : Commands[C]['result'];

/** The commands the table marks Declared, and the ones the core declares an answer for. */
export type MarkedDeclared = { [C in CommandName]: Commands[C]['result'] extends Declared ? C : never }[CommandName];
export type EveryDeclaredAnswerIsMarked = Holds<NoneLeft<Exclude<keyof RegisteredResults, MarkedDeclared>>>;
export type EveryMarkedAnswerIsDeclared = Holds<NoneLeft<Exclude<MarkedDeclared, keyof RegisteredResults>>>;

/** The keys an argument object must have. */
export type RequiredKeys<T> = { [K in keyof T]-?: Record<never, never> extends Pick<T, K> ? never : K }[keyof T];
/**
 * What a typed argument object `A` and the core's declaration `R` spell differently: a key only
 * one of them has, a key only one of them lets out, or a key whose type here the core would refuse.
 */
export type ArgDifference<A, R> =
  | Exclude<keyof A, keyof R>
  | Exclude<keyof R, keyof A>
  | Exclude<RequiredKeys<A>, RequiredKeys<R>>
  | Exclude<RequiredKeys<R>, RequiredKeys<A>>
  | {
      [K in keyof A & keyof R]-?: [Exclude<A[K], undefined>] extends [Exclude<R[K], undefined>] ? never : K;
    }[keyof A & keyof R];
/** "command.key" for every argument the table and the core spell differently. */
type ArgumentsThatDiffer = {
  [C in CommandName & RegisteredCommand]: `${C}.${ArgDifference<ArgsOf<C>, RegisteredArgs[C]> & string}`;
}[CommandName & RegisteredCommand];
export type EveryArgumentIsTypedAsDeclared = Holds<NoneLeft<ArgumentsThatDiffer>>;

/** The arguments parameter: optional for a command that reads none, required otherwise. */
export type ArgsParam<C extends CommandName> = ArgsOf<C> extends None ? [args?: ArgsOf<C>] : [args: ArgsOf<C>];

/** Every event with its payload, as the core's event table declares them. */
export type Events = RegisteredEvents;

export type EventName = keyof Events;
