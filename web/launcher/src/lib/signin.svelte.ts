import { errorText, type Explained } from '@quor/shared';
import type { Api } from './api';
import type { Account, DeviceCodeInfo } from './types';

export type Step = 'choose' | 'ms' | 'offline';

export interface PanelState {
  step: Step;
  code: DeviceCodeInfo | null;
  waiting: boolean;
  name: string;
  error: string;
  /** The core's own words under a failure's explanation. */
  errorDetail: string;
  busy: boolean;
  /** False once the core said this copy has no Microsoft sign-in; null until it answered. */
  microsoft: boolean | null;
}

/** The sign-in commands the flow calls (the launcher's `api`, or a test's fake). */
export type SignInApi = Pick<Api, 'microsoftAvailable' | 'requestDeviceCode' | 'authPoll' | 'authOffline'>;

export const DEFAULT_POLL_SECONDS = 5;
export const MIN_NAME_LENGTH = 3;

export function pollDelayMs(interval: unknown): number {
  const s = typeof interval === 'number' && Number.isFinite(interval) && interval > 0 ? interval : DEFAULT_POLL_SECONDS;
  return s * 1000;
}

/**
 * The sign-in panel's state and its Microsoft and offline flows, apart from the view so that
 * the poll timing can be tested with fake timers.
 *
 * Every flow runs under a generation number; Back, leaving and a new start move to the next
 * one, and an answer that arrives for an older generation is dropped. So a poll that was
 * already on its way when the player went back can neither sign in nor show an error.
 */
export class SignInFlow {
  state = $state.raw<PanelState>({
    step: 'choose',
    code: null,
    waiting: false,
    name: '',
    error: '',
    errorDetail: '',
    busy: false,
    microsoft: null,
  });
  private generation = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly api: SignInApi,
    private readonly onauthed: (a: Account) => void,
    private readonly texts: { nameTooShort: () => string; failure?: (e: unknown) => Explained },
  ) {}

  // A failure of the core, as the panel's error line says it.
  private failed(e: unknown): Pick<PanelState, 'error' | 'errorDetail'> {
    const said = this.texts.failure?.(e) ?? { text: errorText(e) };
    return { error: said.text, errorDetail: said.detail ?? '' };
  }

  private set(patch: Partial<PanelState>): void {
    this.state = { ...this.state, ...patch };
  }

  private cancelTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  setName(name: string): void {
    this.set({ name });
  }

  chooseOffline(): void {
    this.set({ step: 'offline' });
  }

  /**
   * Asks whether this copy can sign in with Microsoft at all. Until the answer (or when the
   * question fails) the sign-in is offered; a start that then fails asks again.
   */
  async checkMicrosoft(): Promise<boolean> {
    try {
      const available = await this.api.microsoftAvailable();
      this.set({ microsoft: available });
      return available;
    } catch (e) {
      console.warn('whether Microsoft sign-in is available stays unknown:', e);
      return true;
    }
  }

  async startMicrosoft(): Promise<void> {
    this.cancelTimer();
    const gen = ++this.generation;
    this.set({ error: '', errorDetail: '', step: 'ms', code: null, waiting: false });
    let info: DeviceCodeInfo;
    try {
      info = await this.api.requestDeviceCode();
    } catch (e) {
      if (gen !== this.generation) return;
      // Without a client id no retry can work: the panel says so instead of the failure.
      const available = await this.checkMicrosoft();
      if (gen !== this.generation) return;
      this.set(available ? { ...this.failed(e), step: 'choose' } : { step: 'choose' });
      return;
    }
    if (gen !== this.generation) return;
    this.set({ code: info, waiting: true });
    void this.poll(gen);
  }

  private async poll(gen: number): Promise<void> {
    this.timer = null;
    const code = this.state.code;
    if (gen !== this.generation || !code) return;
    let answer: Account | null;
    try {
      answer = await this.api.authPoll({ deviceCode: code.device_code });
    } catch (e) {
      if (gen !== this.generation) return;
      this.set({ ...this.failed(e), waiting: false });
      return;
    }
    if (gen !== this.generation) return;
    if (answer) {
      this.set({ waiting: false });
      this.finish(answer);
      return;
    }
    this.timer = setTimeout(() => void this.poll(gen), pollDelayMs(code.interval));
  }

  async submitOffline(): Promise<void> {
    if (this.state.busy) return;
    const name = this.state.name.trim();
    // Characters, not UTF-16 units: two emoji are two characters, however they are stored.
    if ([...name].length < MIN_NAME_LENGTH) {
      this.set({ error: this.texts.nameTooShort(), errorDetail: '' });
      return;
    }
    const gen = this.generation;
    this.set({ busy: true });
    try {
      const account = await this.api.authOffline({ name });
      if (gen !== this.generation) return;
      this.finish(account);
    } catch (e) {
      if (gen === this.generation) this.set(this.failed(e));
    } finally {
      this.set({ busy: false });
    }
  }

  private finish(account: Account): void {
    this.onauthed(account);
  }

  back(): void {
    this.cancelTimer();
    this.generation++;
    this.set({ waiting: false, code: null, error: '', errorDetail: '', step: 'choose', busy: false });
  }

  /** The panel left the screen: nothing more may be sent or reported. */
  dispose(): void {
    this.cancelTimer();
    this.generation++;
  }
}

/** The greeting after a sign-in: by name for a Microsoft account, else the offline notice. */
export function welcomeText(a: Account, t: (key: string, params?: Record<string, unknown>) => string): string {
  return a.kind === 'online' ? t('toast.welcome', { name: a.name }) : t('toast.offlineMode', { name: a.name });
}
