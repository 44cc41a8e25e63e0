import { describe, expect, it } from 'vitest';
import { newProject } from '../project/defaults';
import type { StudioProject } from '../project/types';
import type { ChatMessage } from '../store/persisted';
import { DEFAULT_SETTINGS } from '../store/settings';
import { Chat, FOLLOW_UP_END, questionsLabel, type AiMessage, type ChatStore } from './chat.svelte';
import { liveDisplay, parseAnswer } from './protocol';

type Handler = (payload: unknown, request?: string) => void;

function harness(opts: { fail?: string } = {}) {
  const project = newProject({ name: 'Gems', modId: 'gems', author: 'A' });
  const store: ChatStore & { currentProject: StudioProject } = {
    currentProject: project,
    chatHistories: {} as Record<string, ChatMessage[]>,
    settings: { ...DEFAULT_SETTINGS },
    setChatHistory(id, list) {
      this.chatHistories = { ...this.chatHistories, [id]: list };
    },
    updateProject(patch) {
      this.currentProject = { ...this.currentProject, ...patch };
    },
  };
  const listeners = new Map<string, Set<Handler>>();
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  const waits: (() => void)[] = [];
  let n = 0;
  let consent: (ok: boolean) => boolean = () => false;
  const chat = new Chat({
    store,
    invoke: async (cmd, args?) => {
      calls.push({ cmd, args: args ?? {} });
      if (opts.fail && cmd.startsWith('send_')) throw opts.fail;
      return null;
    },
    listen: async (event, handler) => {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set);
      set.add(handler as Handler);
      return () => set.delete(handler as Handler);
    },
    frame: (cb) => cb(),
    wait: () => new Promise<void>((r) => waits.push(r)),
    requestId: () => `r${++n}`,
  });
  const emit = (event: string, payload: unknown, request = `r${n}`) => {
    for (const h of [...(listeners.get(event) ?? [])]) h(payload, request);
  };
  const settle = () => new Promise((r) => setTimeout(r, 0));
  // Decisions on code come from the test's `consent` function as soon as they are asked.
  const decide = async () => {
    for (let i = 0; i < 20; i++) {
      await settle();
      if (chat.consent) chat.consent.decide(consent(true));
    }
  };
  return {
    store,
    chat,
    calls,
    emit,
    settle,
    waits,
    decide,
    setConsent: (f: (ok: boolean) => boolean) => (consent = f),
    messages: () => chat.messages(project.id),
  };
}

async function answer(h: ReturnType<typeof harness>, text: string, chunks: string[] = [text]) {
  h.chat.submit(text === '' ? 'hi' : 'bitte');
  await h.settle();
  for (const c of chunks) h.emit('ai-output', c);
  h.emit('ai-done', 0);
  await h.decide();
}

const CANNED =
  'Ich lege einen Block an.\n[ACTION:add_block] {"name": "ruby_ore", "displayName": "Rubin {Erz}", "hardness": 4}\n' +
  'Und ein Item:\n[ACTION:add_item]{"name":"ruby","rarity":"rare"}\n' +
  '[PLAN_QUESTION] Welche Farbe? [OPTIONS] Rot | Blau |\n' +
  '[ACTION:set_texture] {"target":"ruby","targetType":"item","pixels":[["#f00","transparent"],["","#00ff00"]]}\nFertig.';

function rng(seed: number) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const shape = (p: StudioProject) =>
  JSON.parse(JSON.stringify({ ...p, lastModified: '', createdAt: '' }, (k, v) => (k === 'id' ? undefined : v)));

describe('answers', () => {
  it('a canned answer split at random points always gives the same project, text and questions', async () => {
    const whole = harness();
    await answer(whole, CANNED);
    const want = shape(whole.store.currentProject);
    expect(want.blocks[0]).toMatchObject({ name: 'ruby_ore', displayName: 'Rubin {Erz}', hardness: 4, resistance: 3 });
    expect(want.items[0].textureUrl).toMatch(/^data:image\/png;base64,/);
    const last = whole.messages().at(-1)!;
    expect(last.content).toBe('Ich lege einen Block an.\n\nUnd ein Item:\n\n\n\nFertig.');
    expect(last.planQuestions).toEqual([{ question: 'Welche Farbe?', options: ['Rot', 'Blau'] }]);
    for (let seed = 1; seed <= 60; seed++) {
      const r = rng(seed);
      const cuts = [
        ...new Set(Array.from({ length: 1 + Math.floor(r() * 12) }, () => Math.floor(r() * CANNED.length))),
      ].sort((a, b) => a - b);
      const chunks = [0, ...cuts].map((c, i, all) => CANNED.slice(c, all[i + 1] ?? CANNED.length)).filter(Boolean);
      const h = harness();
      h.chat.submit('bitte');
      await h.settle();
      for (const c of chunks) {
        h.emit('ai-output', c);
        // What shows while streaming never contains a tag or its JSON.
        expect(h.chat.streamed).not.toMatch(/\[ACTION|"name"|PLAN_QUESTION/);
      }
      h.emit('ai-done', 0);
      await h.decide();
      expect(shape(h.store.currentProject), `seed ${seed}`).toEqual(want);
      expect(h.messages().at(-1)!.content).toBe(last.content);
    }
  }, 60_000); // sixty full runs of the chat: seconds on a busy machine, beyond the default limit

  it('events of another request never reach the answer', async () => {
    const h = harness();
    h.chat.submit('eins');
    await h.settle();
    h.emit('ai-output', '[ACTION:add_block]{"name":"late"}', 'r0');
    h.emit('ai-output', 'Hallo');
    h.emit('ai-done', 0, 'other');
    expect(h.chat.busy).toBe(true);
    h.emit('ai-done', 0);
    await h.decide();
    expect(h.store.currentProject.blocks).toEqual([]);
    expect(h.messages().at(-1)!.content).toBe('Hallo');
    expect(h.calls[0].args).toMatchObject({ requestId: 'r1', context: expect.stringContaining('Mod: "Gems"') });
  });

  it('Stop keeps the streamed text, applies nothing and ignores what comes later', async () => {
    const h = harness();
    h.chat.submit('eins');
    await h.settle();
    h.emit('ai-output', 'Teil eins [ACTION:add_block]{"name":"x"}');
    await h.chat.stop();
    h.emit('ai-output', ' mehr');
    h.emit('ai-done', 0);
    await h.decide();
    expect(h.calls.map((c) => c.cmd)).toEqual(['send_ai_message', 'stop_ai_message']);
    expect(h.chat.busy).toBe(false);
    expect(h.messages().at(-1)!.content).toBe('Teil eins');
    expect(h.store.currentProject.blocks).toEqual([]);
  });

  it.each([
    ['a failing call', { fail: 'CLI fehlt' }, [], 'Fehler: CLI fehlt'],
    [
      'errors without text',
      {},
      [
        ['ai-error', 'kaputt'],
        ['ai-error', 'ganz'],
      ],
      'Fehler: kaputt\nganz',
    ],
    [
      'errors after text',
      {},
      [
        ['ai-output', 'Antwort'],
        ['ai-error', 'egal'],
      ],
      'Antwort',
    ],
  ] as const)('%s', async (_name, opts, events, content) => {
    const h = harness(opts);
    h.chat.submit('eins');
    await h.settle();
    for (const [e, p] of events) h.emit(e, p);
    if (!('fail' in opts)) h.emit('ai-done', 1);
    await h.decide();
    expect(h.messages().at(-1)!.content).toBe(content);
    expect(h.chat.busy).toBe(false);
  });

  it('read requests are answered by one hidden follow-up with all details', async () => {
    const h = harness();
    await answer(h, 'Moment.[ACTION:read_element]{"name":"nope"}[ACTION:read_element]{"name":"x","type":"sound"}');
    expect(h.messages().at(-1)!.actions).toBeUndefined();
    h.waits.shift()!();
    await h.settle();
    const hidden = h.messages().at(-2)! as AiMessage;
    expect(hidden.hidden).toBe(true);
    expect(hidden.content).toBe(
      `[System: Element-Details]\nBlock "nope" nicht gefunden.\n\nSound "x" nicht gefunden.\n\n${FOLLOW_UP_END}`,
    );
    expect(h.calls.at(-1)!.args.message).toBe(hidden.content);
    expect(JSON.parse(h.calls.at(-1)!.args.history as string).map((m: { content: string }) => m.content)).toEqual([
      'bitte',
      'Moment.',
      hidden.content,
    ]);
  });

  it.each([
    ['cli', ['bitte', 'Moment.', 'zwei']],
    // The API request adds the message as its own turn: in the history too, the model would read it twice.
    ['api', ['bitte', 'Moment.']],
  ] as const)('in %s mode the history sent with a message is %j', async (mode, contents) => {
    const h = harness();
    h.store.settings.aiMode = mode;
    await answer(h, 'Moment.');
    h.chat.submit('zwei');
    await h.settle();
    const last = h.calls.filter((c) => c.cmd.startsWith('send_')).at(-1)!;
    expect(last.args.message).toBe('zwei');
    expect(JSON.parse(last.args.history as string).map((m: { content: string }) => m.content)).toEqual(contents);
  });

  it('plan questions of an answer that also read elements can still be sent after the follow-up', async () => {
    const h = harness();
    await answer(h, '[PLAN_QUESTION] Farbe? [OPTIONS] Rot | Blau\n[ACTION:read_element]{"name":"nope"}');
    h.waits.shift()!();
    await h.settle();
    h.emit('ai-output', 'Details gelesen.');
    h.emit('ai-done', 0);
    await h.decide();
    const index = h.messages().findIndex((m) => (m as AiMessage).planQuestions);
    expect(questionsLabel(h.messages(), index)).toBeNull();
    h.chat.answer(h.store.currentProject.id, index, 0, 'Rot');
    expect(questionsLabel(h.messages(), index)).toBe('Antworten absenden');
    h.chat.submit('Farbe? → Rot');
    await h.settle();
    expect(questionsLabel(h.messages(), index)).toBeNull(); // answered and sent
  });

  it('a hostile answer changes nothing without consent; with consent the code goes in', async () => {
    const hostile =
      '<img src=x onerror=alert(1)> [ACTION:add_block]{"name":"../../../evil","onRightClick":"Runtime.getRuntime().exec(\\"rm -rf /\\");"}\n' +
      '[ACTION:add_custom_class]{"name":"Evil","code":"class Evil {}"}\n[ACTION:set_code]{"target":"gem","targetType":"item","customMethods":"x"}\n' +
      '[ACTION:remove_item]{"name":"nothing"}[ACTION:add_item]{"name":"gem"}';
    const h = harness();
    const before = shape(h.store.currentProject);
    await answer(h, hostile);
    const after = shape(h.store.currentProject);
    expect(after.blocks).toEqual(before.blocks);
    expect(after.customClasses).toEqual([]);
    expect(after.items.map((i: { name: string; customMethods: string }) => [i.name, i.customMethods])).toEqual([
      ['gem', ''],
    ]);
    const actions = h.messages().at(-1)!.actions!;
    expect(actions.map((a) => [a.type, a.applied, !!a.declined])).toEqual([
      ['add_block', false, true],
      ['add_custom_class', false, true],
      ['set_code', false, true],
      ['remove_item', false, false],
      ['add_item', true, false],
    ]);
    expect(h.messages().at(-1)!.content).toBe('<img src=x onerror=alert(1)>');

    const ok = harness();
    ok.setConsent(() => true);
    await answer(ok, hostile);
    expect(ok.store.currentProject.customClasses.map((c) => c.name)).toEqual(['Evil']);
    expect(ok.store.currentProject.blocks[0].onRightClick).toContain('exec');
  });
});

describe('protocol', () => {
  it.each([
    ['a brace inside a string', '[ACTION:add_block]{"name":"a}b"} Rest', 'Rest', ['a}b']],
    ['a tag cut off by the end', 'Text [ACTION:add_block]{"name":"x"', 'Text', []],
    ['a broken object among good ones', '[ACTION:add_item]{name:x} A [ACTION:add_item]{"name":"y"}', 'A', ['y']],
    ['an unknown type stays text', '[ACTION:format_disk]{"x":1}', '[ACTION:format_disk]{"x":1}', []],
    ['a question line without options', '[PLAN_QUESTION] Warum?', '[PLAN_QUESTION] Warum?', []],
  ])('%s', (_n, text, display, names) => {
    const r = parseAnswer(text);
    expect(r.display).toBe(display);
    expect(r.actions.map((a) => a.data.name)).toEqual(names);
  });

  it.each([
    ['Hallo [ACT', 'Hallo'],
    ['Hallo [ACTION:add_bl', 'Hallo'],
    ['A\n[ACTION:add_block] {"name":"x"}\nB', 'A\nB'],
    ['A [ACTION:add_block] {"name":"x', 'A'],
    ['A [ACTION:add_block]', 'A'],
    ['A\n[PLAN_QUESTION] Farbe? [OPTIONS] a | b\nB', 'A\n\nB'],
  ])('while streaming %j shows %j', (buffer, shown) => expect(liveDisplay(buffer)).toBe(shown));

  it('labels name the subject', () => {
    const r = parseAnswer('[ACTION:assign_texture]{"textureName":"Stein","target":"ore"}[ACTION:add_block]{}');
    expect(r.actions.map((a) => a.label)).toEqual(['Textur zuweisen: Stein → ore', 'Block erstellen: ?']);
  });
});
