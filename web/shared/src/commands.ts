// Every core command with the arguments it reads and the answer it gives, and every core event
// with its payload. Both tables are written from the core's own declarations: the commands from
// its registry (commands.generated.ts: each command's argument record and its body's answer),
// the events from its event table (events.generated.ts). `invoke` and `listen` take their names
// and shapes from them, so a misspelt command, a missing argument or a wrongly read answer fails
// the type check instead of the player's click. A command changed in the core fails
// web_commands_generated until the table is written again, and every call the change breaks
// then fails the pages' type check: neither side can change alone.

import type { RegisteredArgs, RegisteredCommand, RegisteredResults } from './commands.generated';
import type { RegisteredEvents } from './events.generated';

export type CommandName = RegisteredCommand;
export type ArgsOf<C extends CommandName> = RegisteredArgs[C];
export type ResultOf<C extends CommandName> = RegisteredResults[C];

/** The keys an argument object must have. */
export type RequiredKeys<T> = { [K in keyof T]-?: Record<never, never> extends Pick<T, K> ? never : K }[keyof T];

/** The arguments parameter: optional for a command that reads none, required otherwise. */
export type ArgsParam<C extends CommandName> =
  ArgsOf<C> extends Record<string, never> ? [args?: ArgsOf<C>] : [args: ArgsOf<C>];

/** Every event with its payload, as the core's event table declares them. */
export type Events = RegisteredEvents;

export type EventName = keyof Events;
