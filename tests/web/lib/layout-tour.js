// The layout tour: a fake core with realistic data (long, CJK and emoji names, many profiles
// and mods, a running game with output, a launch that fails) and a walk through every view,
// dialog and menu of the launcher page, with a check of each screen's geometry read from the
// DOM. It runs inside the page, so the same file serves the chromium test and the real
// WebKitGTK window (which cannot be driven from outside): chromium installs it as an init
// script, the window test loads it as a plain script before the page's own.
//
// Plain JavaScript with no imports: `installLayoutTour` must survive being sent as source text.

export function installLayoutTour(options) {
  const opts = options || {};
  const locale = opts.locale === 'de' ? 'de' : 'en';
  const real = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quor;
  const realPost = real ? real.postMessage.bind(real) : null;

  // ---- data -------------------------------------------------------------------------------
  const LONG = 'Kesselschmiede der vergessenen Ländereien – Überlebensmodus 1';
  const CJK = '方块世界：无尽的冒险与建造之旅，和朋友们一起探索未知的大陆与海洋';
  const EMOJI = '🌲🏰 Emoji-Welt ⛏️💎 mit sehr vielen Symbolen 🐉🔥 und Text';
  const day = 86400 * 1000;
  const base = {
    minecraft_version: '1.21.1', loader: 'fabric', loader_version: '0.16.5', ram_mb: 0, sync_url: '', last_pack_version: '',
    server_address: '', auto_sync: false, auto_join: true, icon: 'grass', created_at: '2026-01-01T00:00:00Z',
    last_played: '', play_seconds: 0,
  };
  const profiles = [
    { ...base, id: 'p-long', name: LONG, folder: 'long', server_address: 'play.sehr-langer-servername-fuer-tests.example.net:25565',
      auto_sync: true, sync_url: 'https://play.example.net/quorsync/manifest.json', play_seconds: 45300,
      last_played: new Date(Date.now() - day).toISOString() },
    { ...base, id: 'p-cjk', name: CJK, folder: 'cjk', loader: 'forge', loader_version: '52.0.16-beta-long-version-text', play_seconds: 90 },
    { ...base, id: 'p-emoji', name: EMOJI, folder: 'emoji', loader: 'quilt', loader_version: '' },
    { ...base, id: 'p-fail', name: 'Kaputtes Modpack (startet nicht)', folder: 'fail', loader: 'neoforge', loader_version: '21.1.77' },
  ];
  for (let i = 1; i <= 20; i++) {
    profiles.push({ ...base, id: `p-${i}`, name: `Profil ${i}${i % 3 === 0 ? ' mit etwas längerem Namen' : ''}`, folder: `f${i}`,
      loader: ['vanilla', 'fabric', 'forge', 'quilt', 'neoforge'][i % 5], minecraft_version: i % 2 ? '1.20.4' : '1.21.1' });
  }
  const mods = [];
  for (let i = 0; i < 90; i++) {
    const long = i % 7 === 0;
    mods.push({
      filename: long ? `sodium-extra-extended-rendering-optimisations-for-very-long-names-${i}-mc1.21.1.jar` : `mod-${i}.jar`,
      name: long ? `Sodium Extra Extended Rendering Optimisations Edition ${i}` : i % 11 === 0 ? `模组 ${i} 中文名字很长的模组名称` : `Mod ${i}`,
      version: long ? '0.6.0+mc1.21.1-build.1234-very-long' : '1.0.' + i,
      authors: long ? 'jellysquid3, IMS, FlashyReese, und viele weitere Mitwirkende aus der Community' : 'Autor ' + i,
      enabled: i % 4 !== 0, size: 1000 + i * 98765, icon: '', source: ['fabric', 'forge', 'quilt', 'unknown', 'neoforge'][i % 5],
      mod_id: i % 3 === 0 ? '' : 'mod-' + i,
    });
  }
  const accounts = [
    { uuid: 'a-1', name: 'Ünterwäscheldieb', xuid: '', kind: 'offline' },
    { uuid: 'a-2', name: '白い狐と黒い猫の冒険者たち', xuid: '', kind: 'offline' },
    { uuid: 'a-3', name: 'WWWWWWWWWWWWWWWW', xuid: '', kind: 'offline' },
    { uuid: 'a-4', name: 'Alex', xuid: '', kind: 'offline' },
  ];
  // With `friends` the player is signed in with Microsoft and has friends, requests and a long
  // chat (served by a stand-in for the friends service inside the page). The avatars of such
  // an account come from the internet, so the real window's run leaves it out.
  if (opts.friends) accounts[0] = { ...accounts[0], uuid: '0123456789abcdef0123456789abcdef', kind: 'online', xuid: '2535' };
  let active = accounts[0];
  const config = {
    ram_mb: 4096, java_path: '', jvm_args: '', accent: '#1bd96a', close_on_launch: false, curseforge_api_key: '', locale,
    bg_theme: 'website', discord_rpc: true, discord_app_id: '', discord_show_ip: true,
  };
  const hits = mods.slice(0, 24).map((m, i) => ({
    project_id: 'proj-' + i, slug: 'proj-' + i, title: m.name, description: 'Eine Beschreibung, die deutlich länger ist als eine Zeile, damit die Karten umbrechen müssen. '.repeat(2),
    author: m.authors, downloads: 123456 * (i + 1), follows: 999 * i, icon_url: null, categories: ['optimization', 'utility'],
    versions: ['1.21.1'], project_type: 'mod',
  }));

  const FRIENDS = 'http://127.0.0.1:9';
  const person = (i, name, online) => ({ uuid: 'f-' + i, name, online });
  const friendList = [
    person(1, 'Ünterwäscheldieb', true), person(2, '白い狐と黒い猫の冒険者たち', false), person(3, 'WWWWWWWWWWWWWWWW', true),
    ...Array.from({ length: 14 }, (_, i) => person(10 + i, 'Freund_' + i, i % 2 === 0)),
  ];
  const chat = Array.from({ length: 40 }, (_, i) => ({
    id: i + 1, conv_id: 1, sender_uuid: i % 2 ? accounts[0].uuid : 'f-1', sender_name: i % 2 ? accounts[0].name : 'Ünterwäscheldieb',
    mine: i % 2 === 1, created_at: '2026-12-14 18:0' + (i % 10) + ':00',
    body: i % 5 === 0 ? 'Einwortohneleerzeichen'.repeat(12) : i % 3 === 0 ? 'Hallo 👋 ' + 'wie geht es dir heute? '.repeat(6) : 'Kurz ' + i,
  }));
  const friendsApi = {
    'friends.php': () => ({ ok: true, friends: friendList, incoming: [person(90, 'Anfragenderspieler', true)], outgoing: [person(91, '待機中のリクエスト', false)] }),
    'poll.php': () => ({ ok: true, conversations: [{ id: 1, other: friendList[0], last_id: 40, last_read_id: 38 }], messages: [], cursor: 40, pending_in: 1 }),
    'messages.php': () => ({ ok: true, messages: chat }),
  };
  if (opts.friends) {
    const realFetch = window.fetch.bind(window);
    window.fetch = (input, init) => {
      const url = String(input instanceof Request ? input.url : input);
      if (!url.startsWith(FRIENDS)) return realFetch(input, init);
      const path = new URL(url).pathname.replace(/^\/api\//, '');
      const body = friendsApi[path] ? friendsApi[path]() : { ok: true };
      return Promise.resolve(new Response(JSON.stringify(body), { status: 200, headers: { 'Content-Type': 'application/json' } }));
    };
  }

  const emit = (event, payload) => window.dispatchEvent(new CustomEvent('quor:event', { detail: { event, payload } }));
  // Each opening of the running profile's page gets a burst of game output (the page keeps
  // its console only while it is shown).
  function logBurst() {
    setTimeout(() => {
      for (let i = 0; i < 400; i++) {
        const kind = i % 37 === 0 ? 'ERROR' : i % 13 === 0 ? 'WARN' : 'INFO';
        const extra = i % 29 === 0 ? ' ' + 'eine sehr lange Zeile ohne Umbruch '.repeat(8) : '';
        emit('minecraft://log', { line: `[12:00:${String(i % 60).padStart(2, '0')}] [Render thread/${kind}]: Zeile ${i}${extra}`, stream: 'stdout' });
      }
    }, 300);
  }

  const answers = {
    get_active_account: () => active,
    list_accounts: () => accounts,
    switch_account: (a) => accounts.find((x) => x.uuid === a.uuid) || null,
    remove_account: () => ((active = null), null),
    set_active_account: () => null,
    get_config: () => config,
    set_config: (a) => (Object.assign(config, a.cfg), null),
    list_profiles: () => profiles,
    save_profile: (a) => a.profile,
    update_profile_fields: (a) => {
      const p = profiles.find((x) => x.id === a.profileId);
      if (!p) throw new Error(`Nicht gefunden: Profil ${a.profileId}`);
      return Object.assign(p, a.fields);
    },
    delete_profile: () => null,
    check_update: () => ({ available: true, current: '0.5.4', latest: '0.5.5',
      notes: 'Neue Ansicht für Server-Sync, schnellere Mod-Suche, viele kleine Verbesserungen und Fehlerbehebungen überall' }),
    set_accent_icon: () => null,
    is_running: (a) => a.profileId === 'p-long',
    list_running: () => ['p-long'],
    list_mods: (a) => {
      if (a.profileId !== 'p-long') return [];
      logBurst();
      return mods;
    },
    list_mc_versions: () => [{ id: '1.21.1', type: 'release' }, { id: '1.20.4', type: 'release' }],
    list_fabric_loaders: () => ['0.16.5', '0.16.4'],
    launch: (a) => {
      if (a.profileId === 'p-fail') {
        throw 'Start fehlgeschlagen: Java-Prozess endete sofort (Exit-Code 1)\nError: Could not find or load main class net.minecraftforge.bootstrap.ForgeBootstrap\nCaused by: java.lang.ClassNotFoundException: net.minecraftforge.bootstrap.ForgeBootstrap';
      }
      return 4242;
    },
    resolve_server: () => {
      throw 'Kein Manifest unter play.sehr-langer-servername-fuer-tests.example.net gefunden (HTTP 404 an allen drei Adressen)';
    },
    social_base: () => FRIENDS,
    social_session: () => {
      if (opts.friends) return 'session-token';
      throw 'Kein Microsoft-Konto angemeldet';
    },
    modrinth_search: () => ({ hits, total_hits: 4321 }),
    curseforge_search: () => ({ hits: [], total_hits: 0 }),
  };

  function answer(m) {
    if (m.shell) return { ok: m.shell === 'appVersion' ? '0.5.4' : null };
    const fn = answers[m.cmd];
    if (!fn) return { error: `Command ${m.cmd} not found` };
    try {
      const v = fn(m.args || {});
      return { ok: v === undefined ? null : JSON.parse(JSON.stringify(v)) };
    } catch (e) {
      return { error: String(e) };
    }
  }

  const handler = {
    postMessage(m) {
      const msg = JSON.parse(JSON.stringify(m));
      // The window test's own commands and the window buttons go to the real window.
      if (realPost && typeof msg.cmd === 'string' && /^(test|window)_/.test(msg.cmd)) return realPost(m);
      return new Promise((resolve) => setTimeout(() => resolve(answer(msg)), 5));
    },
  };
  // The app window's bridge object cannot be replaced, but its method can.
  if (real) real.postMessage = handler.postMessage;
  else window.webkit = { messageHandlers: { quor: handler } };

  // ---- the walk ---------------------------------------------------------------------------
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const $ = (sel) => document.querySelector(sel);
  async function waitFor(pred, what, ms = 8000) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const v = pred();
      if (v) return v;
      await sleep(40);
    }
    throw new Error('layout tour: timed out waiting for ' + what);
  }
  function key(k) {
    const target = document.activeElement || document.body;
    target.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  }
  async function settle() {
    // Cards rise into place over 0.28 s; measure once every finite animation has ended
    // (spinners and pulsing dots run for ever and are left alone).
    await sleep(300);
    const moving = () =>
      document.getAnimations().some((a) => a.playState === 'running' && a.effect && a.effect.getComputedTiming().iterations !== Infinity);
    await waitFor(() => !moving(), 'animations to end', 5000).catch(() => {});
    if (document.fonts) await document.fonts.ready;
  }
  async function closeAll() {
    for (let i = 0; i < 4 && $('[role="dialog"], [role="alertdialog"], [role="menu"]'); i++) {
      key('Escape');
      await sleep(60);
    }
  }
  async function view(id) {
    await closeAll();
    const back = $('.detail .back');
    if (back) back.click();
    const entry = await waitFor(() => $(`.sidebar [data-view="${id}"]`), 'sidebar entry ' + id);
    entry.click();
    await waitFor(() => $('.content > *'), 'view ' + id);
  }
  async function profilePage(id) {
    await view('home');
    (await waitFor(() => $(`[data-profile-id="${id}"]`), 'card ' + id)).click();
    await waitFor(() => $('.detail .head'), 'profile page');
  }
  // Faults a step sees itself, handed out with the next check.
  const noted = [];
  // The head card keeps one height whatever chips it shows (at one window size).
  const headHeight = () => Math.round(document.querySelector('.head-box').getBoundingClientRect().height);
  let fullHead = { width: 0, height: 0 };
  const headButton = (i) => document.querySelectorAll('.head .actions button')[i];
  const tab = (i) => document.querySelectorAll('.tab-buttons [role="tab"]')[i];

  const special = {
    'profile-mods': async () => {
      await profilePage('p-long');
      await waitFor(() => document.querySelectorAll('.mods tbody tr').length > 50, 'mods table');
      await waitFor(() => $('.head .chip.accent:last-child'), 'the running chip');
      fullHead = { width: window.innerWidth, height: headHeight() };
    },
    'profile-console': async () => {
      await special['profile-mods']();
      tab(1).click();
      await waitFor(() => document.querySelectorAll('.console .ln').length >= 400, 'console lines');
    },
    'profile-failed': async () => {
      await profilePage('p-fail');
      const before = headHeight();
      headButton(4).click();
      await waitFor(() => $('[data-chip="failed"]'), 'failed launch chip');
      if (headHeight() !== before) noted.push(`the head card jumps from ${before} to ${headHeight()} px when a chip appears`);
      if (fullHead.width === window.innerWidth && fullHead.height !== before) {
        noted.push(`the head card is ${before} px with four chips but ${fullHead.height} px with nine`);
      }
      tab(1).click();
      await waitFor(() => $('.console .ln'), 'failure in the console');
    },
    editor: async () => {
      await special['profile-mods']();
      headButton(2).click();
      const dialog = await waitFor(() => $('[role="dialog"]'), 'editor');
      // A failure toast while the dialog is open: it must keep clear of the dialog's buttons.
      dialog.querySelector('.row button').click();
      await waitFor(() => $('.toast'), 'toast over the editor');
    },
    'friends-chat': async () => {
      await view('friends');
      (await waitFor(() => $('.friend'), 'a friend')).click();
      await waitFor(() => document.querySelectorAll('.msg').length >= 40, 'the chat');
    },
    confirm: async () => {
      await special['profile-mods']();
      headButton(3).click();
      await waitFor(() => $('[role="alertdialog"]'), 'confirmation');
    },
    'account-menu': async () => {
      await view('home');
      $('.sidebar .box').click();
      await waitFor(() => document.querySelectorAll('[role="menu"] .row').length === accounts.length, 'account menu');
    },
    'add-account': async () => {
      await special['account-menu']();
      $('[role="menu"] .add').click();
      await waitFor(() => $('[role="dialog"]'), 'add-account dialog');
    },
    login: async () => {
      await special['account-menu']();
      $('[role="menu"] .row.active .remove').click();
      (await waitFor(() => $('[role="alertdialog"] .danger'), 'remove confirmation')).click();
      await waitFor(() => $('.login'), 'sign-in screen');
    },
  };

  function steps() {
    const views = [...document.querySelectorAll('.sidebar [data-view]')].map((b) => 'view:' + b.dataset.view);
    // The sign-in screen comes last: it signs the player out.
    const chat = opts.friends ? ['friends-chat'] : [];
    return [...views, ...chat, 'profile-mods', 'profile-console', 'profile-failed', 'editor', 'confirm', 'account-menu', 'add-account', 'login'];
  }

  async function go(step) {
    if (step.startsWith('view:')) await view(step.slice(5));
    else await special[step]();
    await settle();
  }

  window.__tour = { steps, go, check: checkLayout, locale, setLocale: async (code) => {
    await view('settings');
    const buttons = await waitFor(() => {
      const b = [...document.querySelectorAll('.content button')].filter((x) => /English|Deutsch/.test(x.textContent || ''));
      return b.length === 2 && !b[0].disabled ? b : null;
    }, 'language buttons');
    buttons[code === 'de' ? 1 : 0].click();
    await waitFor(() => document.documentElement.lang === code, 'language ' + code);
    await settle();
  } };

  // ---- the check ----------------------------------------------------------------------------
  // Symbols that the fonts of many systems lack; the page draws icons instead.
  const BANNED = /[＋🖧⏱🕑➔🗑⟳🐞💡💬]|\u{1F1EC}\u{1F1E7}|\u{1F1E9}\u{1F1EA}/u;

  function checkLayout() {
    const faults = [];
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    const name = (el) => {
      const cls = typeof el.className === 'string' && el.className ? '.' + el.className.trim().split(/\s+/).filter((c) => !c.startsWith('svelte-')).join('.') : '';
      const text = (el.textContent || '').trim().replace(/\s+/g, ' ').slice(0, 40);
      return `${el.tagName.toLowerCase()}${cls}${text ? ` "${text}"` : ''}`;
    };
    const r = (el) => el.getBoundingClientRect();
    const style = (el) => getComputedStyle(el);
    const shown = (el) => {
      if (el.getClientRects().length === 0) return false;
      const b = r(el);
      if (b.width < 1 || b.height < 1) return false;
      const s = style(el);
      return s.visibility !== 'hidden' && s.opacity !== '0';
    };
    const outOfFlow = (el) => {
      const p = style(el).position;
      return p === 'absolute' || p === 'fixed';
    };
    const clips = (v) => v !== 'visible';
    // Inside an icon, and the column boxes of a table, are no layout of their own.
    const skipped = (el) => (el.closest('svg') && el.tagName.toLowerCase() !== 'svg') || /^(colgroup|col)$/i.test(el.tagName);
    const inConsole = (el) => !!el.closest('.console .block');
    const titled = (el, text) => {
      for (let e = el, n = 0; e && n < 4; e = e.parentElement, n++) {
        const t = e.getAttribute && e.getAttribute('title');
        if (t && t.replace(/\s+/g, ' ').includes(text)) return true;
      }
      return false;
    };
    const ownText = (el) =>
      [...el.childNodes].filter((n) => n.nodeType === 3).map((n) => n.textContent).join('').trim();

    const all = [...document.querySelectorAll('#app *')].filter((el) => !skipped(el) && !inConsole(el) && shown(el));
    const visible = new Set(all);
    for (const el of all) {
      const b = r(el);
      const s = style(el);
      // Floating parts (menus, toasts, dialogs) stay inside the window.
      if (s.position === 'fixed' || el.matches('[role="menu"], [role="dialog"], [role="alertdialog"]')) {
        if (b.left < -1 || b.top < -1 || b.right > vw + 1 || b.bottom > vh + 1) faults.push(`${name(el)} leaves the window`);
      }
      const parent = el.parentElement;
      if (parent && !outOfFlow(el) && visible.has(parent)) {
        const p = r(parent);
        const ps = style(parent);
        const ellipsisParent = ps.textOverflow === 'ellipsis';
        if (!ellipsisParent && (b.left < p.left - 1 || b.right > p.right + 1)) faults.push(`${name(el)} overflows ${name(parent)} sideways`);
        // The toast stack lets its oldest toasts go when more arrive than the window holds.
        const scrollsY = ps.overflowY === 'auto' || ps.overflowY === 'scroll' || parent.classList.contains('stack');
        if (!scrollsY && (b.top < p.top - 1 || b.bottom > p.bottom + 1)) faults.push(`${name(el)} overflows ${name(parent)} vertically`);
      }
      // Text cut off: only with an ellipsis and the whole text in a tooltip.
      const text = ownText(el);
      if (text && !/^(input|select|textarea|option)$/i.test(el.tagName)) {
        const cutX = el.scrollWidth > el.clientWidth + 1;
        const cutY = clips(s.overflowY) && !(s.overflowY === 'auto' || s.overflowY === 'scroll') && el.scrollHeight > el.clientHeight + 1;
        if (cutX && !clips(s.overflowX)) faults.push(`${name(el)}: text runs out of its box`);
        else if ((cutX || cutY) && !titled(el, (el.textContent || '').trim().replace(/\s+/g, ' '))) faults.push(`${name(el)}: text cut without a tooltip`);
        if (cutX && clips(s.overflowX) && s.textOverflow !== 'ellipsis') faults.push(`${name(el)}: text cut without an ellipsis`);
      }
      if (text && BANNED.test(text)) faults.push(`${name(el)}: draws a symbol character instead of an icon`);
      // Siblings in the flow never overlap.
      const kids = [...el.children].filter((k) => visible.has(k) && !outOfFlow(k));
      for (let i = 0; i < kids.length; i++) {
        const a = r(kids[i]);
        for (let j = i + 1; j < kids.length; j++) {
          const c = r(kids[j]);
          const x = Math.min(a.right, c.right) - Math.max(a.left, c.left);
          const y = Math.min(a.bottom, c.bottom) - Math.max(a.top, c.top);
          if (x > 1 && y > 1) faults.push(`${name(kids[i])} overlaps ${name(kids[j])}`);
        }
      }
    }
    // Button labels sit in the middle of their button; choice boxes are drawn by the page
    // (the engine's own widget is light on the dark page).
    for (const el of all) {
      const tag = el.tagName.toLowerCase();
      if (tag === 'select') {
        const s = style(el);
        if ((s.appearance || s.webkitAppearance) !== 'none') faults.push(`${name(el)}: drawn as the engine's own widget`);
        continue;
      }
      if (tag !== 'button') continue;
      const texts = [...el.childNodes].filter((n) => n.nodeType === 3 && n.textContent.trim());
      if (texts.length === 0) continue;
      const range = document.createRange();
      range.selectNodeContents(texts[0]);
      const t = range.getBoundingClientRect();
      const b = r(el);
      const s = style(el);
      const top = b.top + parseFloat(s.borderTopWidth) + parseFloat(s.paddingTop);
      const bottom = b.bottom - parseFloat(s.borderBottomWidth) - parseFloat(s.paddingBottom);
      const off = (t.top + t.bottom) / 2 - (top + bottom) / 2;
      if (t.height > 0 && t.height < bottom - top + 2 && Math.abs(off) > 1.5) faults.push(`${name(el)}: label ${off.toFixed(1)} px off the middle`);
    }
    // The console takes exactly the room below the tabs and, while it follows the game, shows
    // the newest line.
    const panel = $('.console');
    if (panel && shown(panel)) {
      const page = panel.parentElement;
      const bottom = r(page).bottom - parseFloat(style(page).paddingBottom);
      if (Math.abs(r(panel).bottom - bottom) > 2) faults.push(`the console ends ${(bottom - r(panel).bottom).toFixed(0)} px above the page's end`);
      if (panel.hasAttribute('data-follow') && panel.scrollTop + panel.clientHeight < panel.scrollHeight - 2) faults.push('the console does not show its newest line');
    }
    const content = $('.content');
    if (content && content.scrollWidth > content.clientWidth + 1) faults.push('the content area scrolls sideways');
    // Toasts never cover a dialog's buttons.
    const toastBoxes = [...document.querySelectorAll('.toast')].filter(shown).map(r);
    for (const dialog of document.querySelectorAll('[role="dialog"], [role="alertdialog"]')) {
      for (const btn of dialog.querySelectorAll('button')) {
        if (!shown(btn)) continue;
        const b = r(btn);
        if (toastBoxes.some((t) => t.left < b.right && t.right > b.left && t.top < b.bottom && t.bottom > b.top)) {
          faults.push(`a toast covers the dialog button ${name(btn)}`);
        }
      }
    }
    for (const t of document.querySelectorAll('.toast')) {
      if (/not found/i.test(t.textContent || '')) faults.push(`toast: ${t.textContent}`);
    }
    faults.push(...noted.splice(0));
    return [...new Set(faults)];
  }
}
