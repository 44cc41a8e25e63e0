// The studio's settings and the choices the settings dialog offers.
import type { AiProvider } from '@quor/shared';
import type { ModLoader } from '../project/types';

export interface StudioSettings {
  aiMode: 'cli' | 'api';
  apiProvider: 'anthropic' | 'openrouter';
  apiKey: string;
  openrouterKey: string;
  cliPath: string;
  aiModel: string;
  openrouterModel: string;
  aiEffort: 'low' | 'medium' | 'high';
  defaultModLoader: ModLoader;
  defaultMcVersion: string;
}

export const DEFAULT_SETTINGS: Readonly<StudioSettings> = {
  aiMode: 'cli',
  apiProvider: 'anthropic',
  apiKey: '',
  openrouterKey: '',
  cliPath: 'claude',
  aiModel: 'claude-sonnet-4-6',
  openrouterModel: 'anthropic/claude-sonnet-5',
  aiEffort: 'medium',
  defaultModLoader: 'forge',
  defaultMcVersion: '1.20.1',
};

/** The settings that live in the credential store, never in the page's storage. */
export const SECRET_SETTINGS = ['apiKey', 'openrouterKey'] as const;
export type SecretSetting = (typeof SECRET_SETTINGS)[number];
export const SECRET_PROVIDER: Record<SecretSetting, AiProvider> = { apiKey: 'anthropic', openrouterKey: 'openrouter' };

export interface ModelChoice {
  id: string;
  name: string;
  description: string;
}

export const ANTHROPIC_MODELS: readonly ModelChoice[] = [
  { id: 'claude-opus-4-8', name: 'Claude Opus 4.8', description: 'Stärkstes Modell für komplexe Aufgaben' },
  { id: 'claude-sonnet-4-6', name: 'Claude Sonnet 4.6', description: 'Schnell und sehr leistungsfähig' },
  { id: 'claude-haiku-4-5-20251001', name: 'Claude Haiku 4.5', description: 'Am schnellsten für einfache Aufgaben' },
];

export const OPENROUTER_MODELS: readonly ModelChoice[] = [
  { id: 'openrouter/auto', name: 'Auto-Router', description: 'Wählt automatisch das passende Modell' },
  { id: 'anthropic/claude-opus-4.8', name: 'Claude Opus 4.8', description: 'Anthropic - das stärkste Modell' },
  { id: 'anthropic/claude-sonnet-5', name: 'Claude Sonnet 5', description: 'Anthropic - schnell und stark' },
  { id: 'openai/o3', name: 'OpenAI o3', description: 'OpenAI - gründliches Nachdenken' },
  { id: 'openai/gpt-4o', name: 'GPT-4o', description: 'OpenAI - vielseitig' },
  { id: 'google/gemini-2.5-pro', name: 'Gemini 2.5 Pro', description: 'Google - großer Kontext' },
  { id: 'google/gemini-2.5-flash', name: 'Gemini 2.5 Flash', description: 'Google - schnell und günstig' },
  { id: 'x-ai/grok-4.5', name: 'Grok 4.5', description: 'xAI - stark im Schlussfolgern' },
  { id: 'deepseek/deepseek-chat-v3.1', name: 'DeepSeek Chat V3.1', description: 'DeepSeek - günstig und gut im Code' },
  { id: 'meta-llama/llama-3.3-70b-instruct', name: 'Llama 3.3 70B', description: 'Meta - offenes Modell' },
  { id: 'qwen/qwen3.7-max', name: 'Qwen 3.7 Max', description: 'Alibaba - stark im Code' },
  { id: 'mistralai/mistral-large-2512', name: 'Mistral Large', description: 'Mistral - europäisches Modell' },
];

export const EFFORTS: readonly ModelChoice[] = [
  { id: 'low', name: 'Niedrig', description: 'Schnell, wenig Nachdenken' },
  { id: 'medium', name: 'Mittel', description: 'Ausgewogen' },
  { id: 'high', name: 'Hoch', description: 'Gründlich, langsamer' },
];
