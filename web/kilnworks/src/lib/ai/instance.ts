// The page's one conversation runner: it outlives the panel, so closing the panel neither
// stops an answer nor loses what it applies.
import { invoke, listenPayloads } from '@quor/shared';
import type { StudioStore } from '../store/store.svelte';
import { Chat } from './chat.svelte';
import { chime } from './chime';

let chat: Chat | null = null;

export function chatFor(store: StudioStore): Chat {
  chat ??= new Chat({ store, invoke, listen: listenPayloads, chime });
  return chat;
}
