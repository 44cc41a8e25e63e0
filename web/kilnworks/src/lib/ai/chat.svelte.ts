// One assistant conversation at a time: sending a message with the project summary, showing
// the answer as it streams, and applying its actions when it ends. Events carry the request id
// this page chose for the answer; events of any other request are ignored, so a late chunk of a
// stopped or replaced answer never lands in the next one.
import { errorText, type InvokeOf, type ListenOf } from '@quor/shared';
import { projectSummary } from '../project/summary';
import type { StudioProject } from '../project/types';
import type { ChatMessage } from '../store/persisted';
import type { StudioSettings } from '../store/settings';
import { applyAction, codeOf } from './actions';
import { elementDetails } from './details';
import { liveDisplay, parseAnswer, type AiAction, type PlanQuestion } from './protocol';

export type Phase = 'none' | 'thinking' | 'writing' | 'applying';

export interface AiMessage extends ChatMessage {
  role: 'user' | 'ai';
  hidden?: boolean;
  actions?: AiAction[];
  planQuestions?: PlanQuestion[];
}

export interface ChatStore {
  readonly currentProject: StudioProject | null;
  chatHistories: Record<string, ChatMessage[]>;
  readonly settings: StudioSettings;
  setChatHistory(projectId: string, list: ChatMessage[]): void;
  updateProject(patch: Partial<StudioProject>): void;
}

export interface ChatDeps {
  store: ChatStore;
  invoke: InvokeOf<'send_ai_message' | 'send_ai_message_api' | 'stop_ai_message'>;
  listen: ListenOf<'ai-output' | 'ai-error' | 'ai-done'>;
  frame?: (cb: () => void) => void;
  wait?: (ms: number) => Promise<void>;
  chime?: () => void;
  requestId?: () => string;
}

export interface Consent {
  action: AiAction;
  code: string;
  decide: (ok: boolean) => void;
}

export const FOLLOW_UP_END = 'Bitte antworte jetzt basierend auf diesen Details.';

/**
 * The send button under the plan questions of message `index`: none before any is answered,
 * and none once all are answered and the user has written since. The hidden follow-up of a
 * read request (and the answer to it) is no reply of the user, so it does not count.
 */
export function questionsLabel(messages: readonly AiMessage[], index: number): string | null {
  const qs = messages[index]?.planQuestions ?? [];
  const answered = qs.filter((q) => q.answered).length;
  if (!answered) return null;
  const all = answered === qs.length;
  if (all && messages.slice(index + 1).some((m) => m.role === 'user' && !m.hidden)) return null;
  return all ? 'Antworten absenden' : 'Bisherige Antworten absenden';
}

/**
 * The earlier turns sent along with a message. The conversation already ends with the message
 * being sent; the API request adds that message as its own turn, so there it is left out of
 * the history, else the model would read it twice.
 */
export function historyFor(before: readonly AiMessage[], api: boolean): { role: string; content: string }[] {
  const turns = before.filter((m) => m.content).map((m) => ({ role: m.role, content: m.content }));
  return api && turns.at(-1)?.role === 'user' ? turns.slice(0, -1) : turns;
}

export class Chat {
  busy = $state(false);
  phase = $state<Phase>('none');
  streamed = $state('');
  appliedLabels = $state<string[]>([]);
  done = $state(false);
  consent = $state<Consent | null>(null);

  private buffer = '';
  private errors: string[] = [];
  private unlisten: (() => void)[] = [];
  private generation = 0;
  private projectId = '';

  constructor(private deps: ChatDeps) {}

  messages(projectId: string | undefined): AiMessage[] {
    return (projectId ? (this.deps.store.chatHistories[projectId] ?? []) : []) as AiMessage[];
  }

  private set(list: AiMessage[]): void {
    this.deps.store.setChatHistory(this.projectId, list);
  }

  private patchLast(patch: Partial<AiMessage>): void {
    const list = this.messages(this.projectId);
    if (!list.length) return;
    this.set([...list.slice(0, -1), { ...list[list.length - 1], ...patch }]);
  }

  private stopListening(): void {
    for (const u of this.unlisten.splice(0)) u();
  }

  /** Appends the user's message and sends it; ignored while busy or when there is nothing to send. */
  submit(text: string, images: string[] = []): boolean {
    const project = this.deps.store.currentProject;
    if (this.busy || !project || (!text.trim() && !images.length)) return false;
    this.projectId = project.id;
    const msg: AiMessage = { role: 'user', content: text.trim() || '(Bild)', ...(images.length ? { images } : {}) };
    this.set([...this.messages(project.id), msg]);
    void this.send(text.trim() || 'Analysiere dieses Bild.', images);
    return true;
  }

  /** Sends a message the user does not see (the answer to read requests). */
  sendHidden(text: string): void {
    if (this.busy || this.deps.store.currentProject?.id !== this.projectId) return;
    this.set([...this.messages(this.projectId), { role: 'user', content: text, hidden: true }]);
    void this.send(text, []);
  }

  private async send(message: string, images: string[]): Promise<void> {
    this.stopListening();
    const gen = ++this.generation;
    const request = this.deps.requestId?.() ?? `kiln-${crypto.randomUUID()}`;
    this.buffer = '';
    this.errors = [];
    this.streamed = '';
    this.phase = 'thinking';
    this.appliedLabels = [];
    this.done = false;
    const before = this.messages(this.projectId);
    this.set([...before, { role: 'ai', content: '' }]);
    this.busy = true;
    const mine = (r?: string) => gen === this.generation && r === request;
    this.unlisten.push(
      await this.deps.listen('ai-output', (chunk, r) => {
        if (!mine(r)) return;
        this.buffer += String(chunk ?? '');
        this.phase = 'writing';
        this.scheduleDisplay(gen);
      }),
      await this.deps.listen('ai-error', (e, r) => {
        if (mine(r)) this.errors.push(String(e ?? ''));
      }),
      await this.deps.listen('ai-done', (_p, r) => {
        if (mine(r)) void this.finish(gen);
      }),
    );
    if (gen !== this.generation) return;
    const s = this.deps.store.settings;
    const api = s.aiMode === 'api';
    const history = historyFor(before, api);
    const args = {
      message,
      context: projectSummary(this.deps.store.currentProject),
      requestId: request,
      ...(history.length ? { history: JSON.stringify(history) } : {}),
      ...(images.length ? { images } : {}),
    };
    const or = s.apiProvider === 'openrouter';
    try {
      if (api) {
        await this.deps.invoke('send_ai_message_api', {
          ...args,
          provider: s.apiProvider || 'anthropic',
          apiKey: or ? s.openrouterKey : s.apiKey,
          model: or ? s.openrouterModel : s.aiModel,
          effort: s.aiEffort,
        });
      } else await this.deps.invoke('send_ai_message', { ...args, model: s.aiModel, effort: s.aiEffort });
    } catch (e) {
      if (gen !== this.generation) return;
      this.stopListening();
      this.patchLast({ content: `Fehler: ${errorText(e)}` });
      this.end();
    }
  }

  private pendingFrame = false;
  private scheduleDisplay(gen: number): void {
    if (this.pendingFrame) return;
    this.pendingFrame = true;
    const frame = this.deps.frame ?? ((cb) => requestAnimationFrame(cb));
    frame(() => {
      this.pendingFrame = false;
      if (gen === this.generation && this.busy) this.streamed = liveDisplay(this.buffer);
    });
  }

  private end(): void {
    this.busy = false;
    this.phase = 'none';
    this.streamed = '';
  }

  private async finish(gen: number): Promise<void> {
    this.stopListening();
    if (!this.buffer && this.errors.length) {
      this.patchLast({ content: `Fehler: ${this.errors.join('\n')}` });
      this.end();
      return;
    }
    const { actions, questions, display } = parseAnswer(this.buffer);
    const details = await this.applyAll(actions, gen);
    if (gen !== this.generation) return;
    const shown = actions.filter((a) => a.type !== 'read_element');
    this.patchLast({
      content: display,
      ...(shown.length ? { actions: shown } : {}),
      ...(questions.length ? { planQuestions: questions } : {}),
    });
    this.end();
    const wait = this.deps.wait ?? ((ms) => new Promise<void>((r) => setTimeout(r, ms)));
    if (details.length) {
      await wait(300);
      if (gen === this.generation)
        this.sendHidden(['[System: Element-Details]', details.join('\n\n'), '', FOLLOW_UP_END].join('\n'));
      return;
    }
    this.deps.chime?.();
    this.done = true;
    const shownFor = gen;
    void wait(4000).then(() => {
      if (shownFor === this.generation) this.done = false;
    });
  }

  private ask(action: AiAction, code: string): Promise<boolean> {
    return new Promise((resolve) => {
      this.consent = {
        action,
        code,
        decide: (ok) => {
          this.consent = null;
          resolve(ok);
        },
      };
    });
  }

  /** Applies the actions in order; code waits for the user's decision. Returns the read details. */
  private async applyAll(actions: AiAction[], gen: number): Promise<string[]> {
    const details: string[] = [];
    if (actions.length) this.phase = 'applying';
    for (const a of actions) {
      if (gen !== this.generation) break;
      const project = this.deps.store.currentProject;
      if (!project || project.id !== this.projectId) continue;
      if (a.type === 'read_element') {
        details.push(elementDetails(project, String(a.data.type ?? 'block'), String(a.data.name ?? '')));
        a.applied = true;
        continue;
      }
      const code = codeOf(a.type, a.data);
      if (code !== null && !(await this.ask(a, code))) {
        a.declined = true;
        continue;
      }
      // The project may have changed while the user decided: the action applies to the project as it is now.
      const now = this.deps.store.currentProject;
      if (gen !== this.generation || !now || now.id !== this.projectId) break;
      try {
        const next = applyAction(now, a.type, a.data);
        if (!next) continue;
        this.deps.store.updateProject(next);
      } catch (e) {
        // An action the project cannot take is shown as failed; the others still run.
        console.error('KilnAI-Aktion fehlgeschlagen:', a.type, e);
        continue;
      }
      a.applied = true;
      this.appliedLabels = [...this.appliedLabels, a.label];
    }
    return details;
  }

  /** Stops the answer: what was streamed so far is kept as its text; no action of it is applied. */
  async stop(): Promise<void> {
    if (!this.busy) return;
    this.generation++;
    this.stopListening();
    this.consent?.decide(false);
    try {
      await this.deps.invoke('stop_ai_message');
    } catch {
      /* stopping an answer that already ended is as good as stopped */
    }
    const last = this.messages(this.projectId).at(-1);
    if (this.buffer && last?.role === 'ai' && !last.content) this.patchLast({ content: parseAnswer(this.buffer).display });
    this.buffer = '';
    this.end();
  }

  /** Records the option chosen for one question of an answer. */
  answer(projectId: string, index: number, q: number, option: string): void {
    const list = this.messages(projectId);
    const m = list[index];
    if (!m?.planQuestions) return;
    this.projectId = projectId;
    const planQuestions = m.planQuestions.map((x, i) => (i === q ? { ...x, answered: option } : x));
    this.set(list.map((x, i) => (i === index ? { ...x, planQuestions } : x)));
  }
}
