// The layout tour: a fake core with realistic data (long, CJK and emoji names, many profiles
// and mods, a running game with output, a launch that fails) and a walk through every view,
// dialog and menu of the launcher page, with a check of each screen's geometry read from the
// DOM (layout-check.js, installed first). It runs inside the page, so the same file serves the chromium test and the real
// WebKitGTK window (which cannot be driven from outside): chromium installs it as an init
// script, the window test loads it as a plain script before the page's own.
//
// Plain JavaScript with no imports: `installLayoutTour` must survive being sent as source text.

export function installLayoutTour(options) {
  // The studio's frame reaches the core through the top page's bridge; only the top page runs
  // the tour (chromium installs init scripts in every frame).
  if (window.top !== window) return;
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
      // Hashed as the core hashes every jar without an icon; a few could not be read (marked).
      sha1: i % 13 === 1 ? '' : '0beec7b5ea3f0fdbc95d0dd47f3c5bc275da8a33',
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

  // The studio's stored state: projects full of awkward data (long names without spaces, many
  // elements of every kind, long chat answers), written before the studio's page reads it.
  const STUDIO_MOD_ID = 'rubinschmiede_der_vergessenen_laendereien_erweiterung';
  const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
  function studioState() {
    const id = (k, i) => `${k}-${i}`;
    const longName = (k, i) => (i % 4 === 0 ? `${k}_aus_dem_tiefsten_nether_mit_sehr_langem_technischen_namen_${i}` : `${k}_${i}`);
    const longTitle = (t, i) => (i % 4 === 0 ? `${t} der vergessenen Ländereien – besonders lange Bezeichnung ${i}` : `${t} ${i}`);
    const many = (n, make) => Array.from({ length: n }, (_, i) => make(i));
    const blocks = many(40, (i) => ({ id: id('b', i), name: longName('rubin_block', i), displayName: longTitle('Rubinblock', i), hardness: 3,
      resistance: 3, lightLevel: i % 16, sound: 'stone', transparent: false, requiresTool: true, textureUrl: i % 3 ? PNG : '', creativeTab: 'building_blocks',
      isOre: i % 5 === 0, blockstateProperties: i === 0 ? [{ name: 'facing', type: 'enum', values: ['north', 'south', 'east', 'west'], default: 'north' }, { name: 'lit', type: 'boolean', values: ['true', 'false'], default: 'false' }] : [],
      blockstateVariants: [] }));
    const items = many(30, (i) => ({ id: id('i', i), name: longName('rubin', i), displayName: longTitle('Rubin', i), stackSize: 64, rarity: 'rare',
      textureUrl: i % 2 ? PNG : '', customTooltips: i === 0 ? ['Ein Tooltip, der sehr lang ist und über mehrere Zeilen laufen muss, damit man es sieht'] : [] }));
    const entities = many(12, (i) => ({ id: id('e', i), name: longName('rubin_golem', i), displayName: longTitle('Rubingolem', i), health: 40, speed: 0.25,
      attackDamage: 6, armor: 4, hostile: i % 2 === 0, entityType: 'monster', drops: ['minecraft:diamond', STUDIO_MOD_ID + ':' + longName('rubin', 0)],
      spawnBiomes: ['plains', 'minecraft:very_long_custom_biome_name_from_another_mod'] }));
    const recipes = many(20, (i) => ({ id: id('r', i), name: longName('rubin_rezept', i), type: ['crafting_shaped', 'smelting', 'crafting_shapeless', 'smithing_transform'][i % 4],
      result: STUDIO_MOD_ID + ':' + longName('rubin', i), resultCount: 64, pattern: ['AAA', 'ABA', 'AAA'],
      key: { A: STUDIO_MOD_ID + ':' + longName('rubin', 0), B: 'minecraft:netherite_upgrade_smithing_template' }, ingredients: ['minecraft:diamond', 'minecraft:emerald'] }));
    const enchantments = many(6, (i) => ({ id: id('en', i), name: longName('rubin_schaerfe', i), displayName: longTitle('Rubinschärfe', i), maxLevel: 10,
      rarity: 'very_rare', target: 'weapon', incompatible: ['minecraft:sharpness', 'minecraft:smite_very_long_name'], effectDescription: 'Ein sehr langer Effekt '.repeat(6) }));
    const lootTables = many(6, (i) => ({ id: id('l', i), name: longName('rubin_beute', i), type: 'block', pools: many(3, (j) => ({ rolls: 2, bonusRolls: 1,
      entries: many(3, (k) => ({ type: 'item', name: STUDIO_MOD_ID + ':' + longName('rubin', k * 4), weight: k + 1, quantity: { min: 1, max: 64 }, functions: [] })), conditions: [] })) }));
    const advancements = many(6, (i) => ({ id: id('a', i), name: longName('rubin_gefunden', i), displayName: longTitle('Rubin gefunden', i),
      description: 'Finde einen Rubin tief unter der Erde, wo es dunkel und gefährlich ist. '.repeat(2), icon: 'minecraft:diamond', frame: 'challenge',
      parent: i > 0 ? longName('rubin_gefunden', i - 1) : undefined, criteriaType: 'inventory_changed', criteriaItem: STUDIO_MOD_ID + ':' + longName('rubin', 0),
      rewardRecipes: [STUDIO_MOD_ID + ':' + longName('rubin_rezept', 0)], rewardLoot: [] }));
    const slot = (i, x, y, extra) => ({ id: id('g', i), type: 'slot', x, y, width: 18, height: 18, slotIndex: i, slotType: 'input', ...extra });
    const guiScreens = [
      { id: 'gui-0', name: longName('rubin_ofen_oberflaeche', 0), displayName: longTitle('Rubinofen', 0), type: 'container', width: 176, height: 166, showPlayerInventory: true,
        elements: [...many(27, (i) => slot(i, 8 + 18 * (i % 9), 18 + 18 * Math.floor(i / 9))),
          { id: 'g-l', type: 'label', x: 8, y: 6, width: 160, height: 9, labelText: 'Eine sehr lange Beschriftung für den Rubinofen', labelColor: '#404040' },
          { id: 'g-b', type: 'button', x: 120, y: 70, width: 50, height: 12, buttonText: 'Schmelzen!' },
          { id: 'g-p', type: 'player_inventory', x: 8, y: 84, width: 162, height: 76 }] },
      { id: 'gui-1', name: 'klein', displayName: 'Klein', type: 'screen', width: 120, height: 80, showPlayerInventory: false, elements: [] },
    ];
    const creativeTabs = many(5, (i) => ({ id: id('ct', i), name: longName('rubin_tab', i), displayName: longTitle('Rubin-Tab', i), iconItem: i ? longName('rubin', 1) : '' }));
    const textures = many(24, (i) => ({ id: id('t', i), name: longTitle('Rubintextur', i), dataUrl: PNG, createdAt: '2026-12-01T10:00:00Z',
      sourceType: i % 2 ? 'block' : undefined, sourceName: i % 2 ? longName('rubin_block', i) : undefined }));
    const customClasses = many(3, (i) => ({ id: id('c', i), name: i ? 'RubinHelfer' + i : 'RubinSchmiedeSehrLangerKlassennameFuerDenBefehlsverwalter',
      packageSuffix: i ? 'util' : 'commands.administration.very.deep.package', code: 'public class RubinHelfer {\n  // ' + 'Kommentar '.repeat(30) + '\n}\n', description: '' }));
    const procedures = many(3, (i) => ({ id: 'pr' + i, name: longTitle('Wenn ein Spieler den Rubinblock anklickt', i), trigger: 'rightClickBlock',
      actions: [{ kind: 'chat', params: { text: 'Hallo! '.repeat(20) } }, { kind: 'give', params: { item: 'minecraft:diamond', count: 3 } }] }));
    const project = {
      id: 'studio-awkward', name: 'Rubinschmiede der vergessenen Ländereien – Großes Abenteuer-Erweiterungspaket', modId: STUDIO_MOD_ID,
      version: '1.0.0-beta.12+build.3456', author: 'Alexandra Müller-Lüdenscheidt und viele weitere Mitwirkende', description: 'Eine Beschreibung. '.repeat(20),
      minecraftVersion: '1.20.1', modLoader: 'forge', createdAt: '2026-11-01T10:00:00Z', lastModified: '2026-12-14T18:00:00Z',
      blocks, items, entities, recipes, enchantments, lootTables, advancements, guiScreens, creativeTabs, textures, customClasses, procedures, customSounds: [],
    };
    const small = (n, name) => ({ ...project, id: 'studio-' + n, name, modId: 'klein' + n, blocks: [], items: [], entities: [], recipes: [], enchantments: [],
      lootTables: [], advancements: [], guiScreens: [], creativeTabs: [], textures: [], customClasses: [], procedures: [] });
    const answer = 'Ich habe den **Rubinblock** erstellt. ' + 'Hier ist eine lange Erklärung mit vielen Worten. '.repeat(8) +
      '\n\n```java\npublic class SehrLangerKlassenname { void methodeMitEinemSehrLangenNamenOhneUmbruch() { ' + 'x'.repeat(120) + ' } }\n```\n- Punkt eins\n- ' + 'Punkt zwei '.repeat(12);
    const chat = [
      { role: 'user', content: 'Erstelle einen Rubinblock mit Erz-Generierung und ' + 'einer sehr langen Anfrage '.repeat(6) },
      { role: 'ai', content: answer, actions: [{ type: 'add_block', label: 'Block erstellen: ' + longTitle('Rubinblock', 0), data: { name: longName('rubin_block', 0), hardness: 3 }, applied: true },
        { type: 'remove_item', label: 'Item entfernen: gibt_es_nicht', data: { name: 'gibt_es_nicht' }, applied: false }] },
    ];
    return {
      state: { projects: [project, small(1, 'Kleines Projekt'), small(2, 'Ein zweites Projekt mit einem Namen, der nicht in eine Karte passt')],
        currentProject: null, currentView: 'home', searchQuery: '', aiPanelPinned: false, chatHistories: { [project.id]: chat },
        settings: { aiMode: 'api', apiProvider: 'anthropic' } },
      version: 0,
    };
  }
  try {
    localStorage.setItem('kilnworks-storage', JSON.stringify(studioState()));
    const row = (v, loaders) => ({ id: v, name: v, minecraft: v, forge: v + '-47.2.0', fabric: '0.15.11', javaVersion: 17, status: 'stable', supportedLoaders: loaders });
    localStorage.setItem('kilnworks-versions-cache', JSON.stringify({ cacheVersion: 4, timestamp: Date.now(),
      versions: [row('1.20.1', ['forge', 'neoforge', 'fabric']), row('1.20.4', ['forge', 'fabric']), row('1.19.4', ['forge', 'fabric'])] }));
  } catch {
    /* a page without storage shows the studio's empty list */
  }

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

  let searchFails = false;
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
    modrinth_search: () => {
      if (searchFails) throw 'HTTP-Fehler: HTTP status server error (503 Service Unavailable) for url (https://api.modrinth.com/v2/search?query=sehr%20lange%20Suche&facets=%5B%5B%22project_type%3Amod%22%5D%5D&index=downloads&limit=30)';
      return { hits, total_hits: 4321 };
    },
    curseforge_search: () => ({ hits: [], total_hits: 0 }),
    // The studio's commands. Its version sources point at a closed loopback port.
    kilnworks_load_api_keys: () => ({ apiKey: 'sk-ant-layout-tour-key', openrouterKey: '' }),
    kilnworks_store_api_key: () => null,
    kilnworks_environment: () => ({ dataDir: '/home/alex/.quorlauncher', pathSeparator: '/',
      sources: { mojang: FRIENDS, forge: FRIENDS, fabric: FRIENDS, modrinth: FRIENDS } }),
    check_claude_cli: () => true,
    save_export_dialog: () => '/home/alex/Dokumente/Minecraft-Mods/Exporte/Sehr langer Ordnername mit Leerzeichen/' + STUDIO_MOD_ID + '-forge-1.20.1-1.0.0.zip',
    create_project_directory: () => null,
    export_project_as_jar: () => ({ success: false, path: null,
      message: 'Failed to execute build: Gradle konnte nicht gestartet werden\n> Task :compileJava FAILED\nerror: cannot find symbol ' + 'net.minecraft.world.level.block.state.BlockBehaviour.Properties'.repeat(2) }),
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
  // On the page's monotonic clock: the wall clock of a virtual machine may be stepped forward
  // (a time sync) and end a wait before its time. A loaded machine can hold a page back for
  // many seconds; half a minute tells slow from never. A wait that ends says what it saw.
  async function waitFor(pred, what, ms = 30000) {
    const end = performance.now() + ms;
    while (performance.now() < end) {
      const v = pred();
      if (v) return v;
      await sleep(40);
    }
    throw new Error(`layout tour: timed out after ${Math.round(ms / 1000)} s waiting for ${what}; the page shows ${pageState()}`);
  }
  // The screen a wait ended on: the launcher's view or the studio's sections, the open dialogs
  // and the start of the text.
  function pageState() {
    try {
      const d = frameDoc();
      const sections = d ? [...d.querySelectorAll('#root section[class]')].map((x) => x.className.split(' ')[0]) : [];
      const where = d ? `the studio (${sections.join(', ') || 'no section'})` : `the view ${$('.content > *')?.className || '(none)'}`;
      const open = [...document.querySelectorAll('[role="dialog"], [role="alertdialog"]'), ...sdialogs()].map((x) => x.getAttribute('role') || x.tagName.toLowerCase());
      const text = ((d || document).body.innerText || '').replace(/\s+/g, ' ').slice(0, 300);
      return `${where}, ${open.length ? 'open: ' + open.join(', ') : 'no dialog'}: "${text}"`;
    } catch (e) {
      return `(unreadable: ${e})`;
    }
  }
  function key(k) {
    const target = document.activeElement || document.body;
    target.dispatchEvent(new KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  }
  async function settle() {
    // Cards rise into place over 0.28 s; measure once every finite animation has ended
    // (spinners and pulsing dots run for ever and are left alone), the studio's frame included.
    await sleep(300);
    const docs = () => [document, ...[...document.querySelectorAll('.content iframe')].map((f) => f.contentDocument).filter(Boolean)];
    const moving = () =>
      docs().some((d) => d.getAnimations().some((a) => a.playState === 'running' && a.effect && a.effect.getComputedTiming().iterations !== Infinity));
    await waitFor(() => !moving(), 'animations to end', 5000).catch(() => {});
    // A frame document that WebKit is swapping out can leave its fonts promise pending for
    // ever; the measurement goes on after a bounded wait instead of hanging the whole walk.
    for (const d of docs()) if (d.fonts) await Promise.race([d.fonts.ready, sleep(5000)]);
  }
  async function closeAll() {
    for (let i = 0; i < 4 && $('[role="dialog"], [role="alertdialog"], [role="menu"], [role="listbox"].q-popup'); i++) {
      // The unsaved-settings question stays on Escape (it keeps the view): discard instead.
      const discard = $('[role="alertdialog"] .actions button:nth-child(2):not(:last-child)');
      if (discard) discard.click();
      else key('Escape');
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
    (await waitFor(() => $(`[data-profile-id="${id}"] button.open`), 'card ' + id)).click();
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
    'search-failed': async () => {
      await view('mods');
      searchFails = true;
      document.querySelector('.content .controls button.primary').click();
      await waitFor(() => $('[data-testid="search-error"]'), 'the failed search');
      searchFails = false;
    },
    'sync-failed': async () => {
      await view('sync');
      const input = await waitFor(() => $('.content .controls input'), 'the address field');
      input.value = 'play.sehr-langer-servername-fuer-tests.example.net:25565';
      input.dispatchEvent(new Event('input', { bubbles: true }));
      $('.content .controls > button:not(.primary)').click();
      await waitFor(() => $('[data-card="failure"]'), 'the failed preview');
    },
    'settings-unsaved': async () => {
      await view('settings');
      await waitFor(() => $('.content button.choice') && !$('.content button.choice').disabled, 'the settings');
      const java = $('#java');
      java.value = java.value === '/opt/java/bin/java' ? '/usr/bin/java' : '/opt/java/bin/java';
      java.dispatchEvent(new Event('input', { bubbles: true }));
      await waitFor(() => $('.savebar'), 'the save bar');
      // The import card at the bottom of the scrolled cards: the bar keeps clear of it.
      const card = $('.content [data-card="import"]');
      card.scrollIntoView({ block: 'end' });
      const bar = $('.savebar').getBoundingClientRect();
      for (const button of card.querySelectorAll('button, select, input')) {
        const b = button.getBoundingClientRect();
        if (b.bottom > bar.top + 1 && b.top < bar.bottom - 1) noted.push(`the save bar covers ${button.textContent || button.tagName}`);
      }
    },
    'settings-leave': async () => {
      await view('settings');
      // The language buttons are enabled once the settings have loaded.
      await waitFor(() => $('.content button.choice') && !$('.content button.choice').disabled, 'the settings');
      const java = $('#java');
      java.value = java.value === '/opt/java/bin/java' ? '/usr/bin/java' : '/opt/java/bin/java';
      java.dispatchEvent(new Event('input', { bubbles: true }));
      await waitFor(() => $('.savebar'), 'the save bar');
      $('.sidebar [data-view="home"]').click();
      await waitFor(() => $('[role="alertdialog"]'), 'the unsaved-changes question');
    },
    // An open choice box: its list of long profile names over the view.
    'choice-open': async () => {
      await view('mods');
      (await waitFor(() => $('.content .q-select'), 'the target profile choice')).click();
      await waitFor(() => document.querySelectorAll('.q-popup [role="option"]').length > 20, 'the open list');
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

  // ---- the studio's walk ------------------------------------------------------------------
  // The studio runs in the Mod Creator view's frame (same origin): its document is driven and
  // measured like the launcher's own. Its texts are German only.
  const frameDoc = () => {
    const f = $('.content iframe');
    const d = f && f.contentDocument;
    return d && d.querySelector('#root .page') ? d : null;
  };
  const sq = (sel) => frameDoc() && frameDoc().querySelector(sel);
  const sqa = (sel) => (frameDoc() ? [...frameDoc().querySelectorAll(sel)] : []);
  const label = (b) => (b.getAttribute('aria-label') || b.textContent || '').trim().replace(/\s+/g, ' ');
  const sbutton = (text, root) => [...(root || frameDoc() || document).querySelectorAll('button')].find((b) => label(b) === text);
  async function sclick(what, find) {
    const el = await waitFor(() => {
      const e = typeof find === 'string' ? sbutton(find) : find();
      return e && !e.disabled ? e : null;
    }, what);
    el.focus();
    el.click();
    return el;
  }
  function skey(k) {
    const d = frameDoc();
    const target = d.activeElement || d.body;
    target.dispatchEvent(new d.defaultView.KeyboardEvent('keydown', { key: k, bubbles: true, cancelable: true }));
  }
  const sdialogs = () => sqa('[role="dialog"], [role="alertdialog"], aside.panel.overlay, [role="listbox"].q-popup');
  // A dialog the last step opened: Escape must close it and give the focus back to its opener.
  let opened = null;
  async function closeStudioDialog() {
    if (!opened || !frameDoc()) return (opened = null);
    const { step, opener } = opened;
    opened = null;
    if (sdialogs().length === 0) return;
    skey('Escape');
    // A loaded machine may take seconds to answer the key; a dialog that ignores it stays open.
    const closed = await waitFor(() => sdialogs().length === 0, 'Escape', 10000).catch(() => false);
    if (!closed) {
      const left = sdialogs().map((d) => `${d.getAttribute('role') || d.tagName.toLowerCase()} "${label(d).slice(0, 60)}"`);
      noted.push(`${step}: Escape leaves the dialog open (still open after 10 s: ${left.join(', ')})`);
      for (let i = 0; i < 3 && sdialogs().length; i++) { skey('Escape'); await sleep(100); }
    } else if (opener && opener.isConnected && frameDoc().activeElement !== opener) {
      noted.push(`${step}: the focus does not return to ${label(opener)} after Escape`);
    }
  }
  async function studio() {
    await closeStudioDialog();
    if (!frameDoc()) {
      await view('kilnworks');
      await waitFor(frameDoc, 'the studio page');
    }
    const ai = sq('aside.panel');
    if (ai) sbutton('Schließen', ai).click();
  }
  async function studioProject() {
    await studio();
    if (sq('section.editor')) await sclick('back to the project', 'Zurück');
    if (sq('section.home')) (await waitFor(() => sq('.project.card'), 'project card')).click();
    await waitFor(() => sq('section.workspace'), 'workspace');
  }
  async function studioTab(name) {
    await studioProject();
    await sclick('tab ' + name, () => sq(`nav button[aria-label="${name}"]`));
    await waitFor(() => sq('.content > *'), 'tab content');
  }
  // Opens the first element of a section of a tab in its editor, and one of the editor's tabs.
  async function studioEditor(tab, section, editorTab) {
    await studioTab(tab);
    const rows = await waitFor(() => {
      const h = sqa('section > header h3').find((x) => x.textContent.trim().startsWith(section));
      return h && h.closest('section').querySelector('li .open');
    }, 'first ' + section);
    rows.click();
    await waitFor(() => sq('section.editor .body'), 'editor');
    if (editorTab) await sclick('editor tab ' + editorTab, () => sqa('[role="tab"]').find((b) => b.textContent.trim() === editorTab));
    await sleep(200);
  }
  async function studioDialog(step, open, what) {
    const opener = await open();
    await waitFor(() => sq(what), step);
    opened = { step, opener };
  }
  const workspaceButton = (name) => () => sclick(name, () => sq(`section.workspace header button[aria-label="${name}"]`));

  const studioSteps = {
    'studio:projects': async () => {
      await studio();
      while (!sq('section.home')) {
        await sclick('back', 'Zurück');
        await sleep(100);
      }
    },
    'studio:create': async () => {
      await studioSteps['studio:projects']();
      await studioDialog('studio:create', () => sclick('new project', 'Neues Projekt'), '[role="dialog"]');
    },
    'studio:project': studioProject,
    'studio:tab-blocks': () => studioTab('Blöcke'),
    'studio:tab-items': () => studioTab('Items'),
    'studio:tab-entities': () => studioTab('Entities'),
    'studio:tab-gameplay': () => studioTab('Gameplay'),
    'studio:tab-gui': () => studioTab('GUI'),
    'studio:tab-textures': () => studioTab('Texturen'),
    'studio:tab-code': async () => {
      await studioTab('Code');
      (await waitFor(() => sq('aside.list li button'), 'a class')).click();
      await waitFor(() => sq('.cm-editor'), 'the code editor');
    },
    'studio:tab-procedures': async () => {
      await studioTab('Prozeduren');
      (await waitFor(() => sq('aside.list li button'), 'a procedure')).click();
      await waitFor(() => sq('aside.list + *'), 'the procedure');
    },
    'studio:block-visual': () => studioEditor('Blöcke', 'Blöcke'),
    'studio:block-props': () => studioEditor('Blöcke', 'Blöcke', 'Eigenschaften'),
    'studio:block-technik': () => studioEditor('Blöcke', 'Blöcke', 'Technik'),
    'studio:block-behavior': () => studioEditor('Blöcke', 'Blöcke', 'Verhalten & Code'),
    'studio:item-visual': () => studioEditor('Items', 'Items'),
    'studio:item-props': () => studioEditor('Items', 'Items', 'Eigenschaften'),
    'studio:item-combat': () => studioEditor('Items', 'Items', 'Kampf & Ausrüstung'),
    'studio:item-food': () => studioEditor('Items', 'Items', 'Nahrung'),
    'studio:item-events': () => studioEditor('Items', 'Items', 'Events'),
    'studio:entity-visual': () => studioEditor('Entities', 'Entities'),
    'studio:entity-attributes': () => studioEditor('Entities', 'Entities', 'Attribute'),
    'studio:entity-drops': () => studioEditor('Entities', 'Entities', 'Drops'),
    'studio:entity-sound': () => studioEditor('Entities', 'Entities', 'Sound'),
    'studio:entity-spawn': () => studioEditor('Entities', 'Entities', 'Spawning'),
    'studio:entity-behavior': () => studioEditor('Entities', 'Entities', 'Verhalten & Code'),
    'studio:choice-open': async () => {
      await studioEditor('Blöcke', 'Blöcke', 'Eigenschaften');
      await studioDialog('studio:choice-open', () => sclick('the sound choice', () => sq('section.editor .q-select')), '[role="listbox"] [role="option"]');
    },
    'studio:recipe': async () => {
      await studioEditor('Gameplay', 'Rezepte');
      // The bench with its result slot beside the details column, in the picture too.
      (await waitFor(() => sq('.bench'), 'the crafting bench')).scrollIntoView({ block: 'center' });
    },
    'studio:enchantment': () => studioEditor('Gameplay', 'Enchantments'),
    'studio:loot-table': () => studioEditor('Gameplay', 'Loot Tables'),
    'studio:advancement': () => studioEditor('Gameplay', 'Advancements'),
    'studio:gui-editor': async () => {
      await studioEditor('GUI', 'GUI Screens');
      (await waitFor(() => sq('.canvas [data-el]'), 'a GUI element')).dispatchEvent(new (frameDoc().defaultView.PointerEvent)('pointerdown', { bubbles: true, button: 0 }));
      frameDoc().defaultView.dispatchEvent(new (frameDoc().defaultView.PointerEvent)('pointerup', { bubbles: true }));
      await waitFor(() => sq('section.editor aside fieldset'), 'element properties');
    },
    'studio:settings': async () => {
      await studioProject();
      await studioDialog('studio:settings', workspaceButton('Einstellungen'), '[role="dialog"]');
    },
    'studio:export': async () => {
      await studioProject();
      await studioDialog('studio:export', workspaceButton('Export'), '[role="dialog"]');
    },
    'studio:export-done': async () => {
      await studioSteps['studio:export']();
      await sclick('export', 'Exportieren');
      await waitFor(() => sq('[role="dialog"] .ok'), 'export done', 60000);
    },
    'studio:build-jar': async () => {
      await studioProject();
      await studioDialog('studio:build-jar', workspaceButton('Build JAR'), '[role="dialog"]');
    },
    'studio:build-jar-failed': async () => {
      await studioSteps['studio:build-jar']();
      await sclick('build', 'Build starten');
      await waitFor(() => sq('[role="dialog"] .fail'), 'failed build', 60000);
    },
    'studio:migrate': async () => {
      await studioProject();
      await studioDialog('studio:migrate', workspaceButton('Migrieren'), '[role="dialog"]');
    },
    'studio:run': async () => {
      await studioProject();
      await studioDialog('studio:run', workspaceButton('Run'), '[role="dialog"]');
    },
    'studio:pixel-editor': async () => {
      await studioTab('Texturen');
      await studioDialog('studio:pixel-editor', () => sclick('new texture', 'Neue Textur'), '[role="dialog"] canvas');
    },
    'studio:creative-tab': async () => {
      await studioTab('GUI');
      const neu = () => { const h = sqa('section > header').find((x) => (x.querySelector('h3')?.textContent || '').startsWith('Creative Tabs')); return h && h.querySelector('button'); };
      await studioDialog('studio:creative-tab', () => sclick('new creative tab', neu), '[role="dialog"]');
    },
    'studio:confirm-delete': async () => {
      await studioTab('Blöcke');
      await studioDialog('studio:confirm-delete', () => sclick('delete', () => sq('li button[aria-label="Löschen"]')), '[role="alertdialog"]');
    },
    'studio:kilnai-floating': async () => {
      await studioProject();
      await studioDialog('studio:kilnai-floating', workspaceButton('KilnAI'), 'aside.panel.overlay');
      await waitFor(() => sqa('aside.panel .actions').length, 'the chat');
    },
    'studio:kilnai-docked': async () => {
      await studioSteps['studio:kilnai-floating']();
      opened = null;
      await sclick('dock', 'Andocken (Inline)');
      await waitFor(() => sq('aside.panel:not(.overlay)'), 'docked panel');
      await sclick('new block', () => sqa('section > header button').find((b) => b.textContent.trim() === 'Neu'));
      await waitFor(() => sq('section.editor'), 'block editor beside the panel');
    },
  };
  // Leaving the walk: the panel undocked and closed again, for the walks that follow.
  studioSteps['studio:kilnai-undock'] = async () => {
    if (!frameDoc()) return;
    const undock = sbutton('Abdocken (Overlay)');
    if (undock) undock.click();
    await sleep(100);
    const ai = sq('aside.panel');
    if (ai) sbutton('Schließen', ai).click();
    await studioSteps['studio:projects']();
  };
  Object.assign(special, studioSteps);

  function steps() {
    const views = [...document.querySelectorAll('.sidebar [data-view]')].map((b) => 'view:' + b.dataset.view);
    // The sign-in screen comes last: it signs the player out.
    const chat = opts.friends ? ['friends-chat'] : [];
    return [...views, ...chat, 'search-failed', 'sync-failed', 'choice-open', 'profile-mods', 'profile-console', 'profile-failed', 'editor', 'confirm',
      'settings-unsaved', 'settings-leave',
      'account-menu', 'add-account', 'login'];
  }
  // The studio's screens, in the order the walk takes them; the last one leaves it as found.
  const studioWalk = () => Object.keys(studioSteps);

  async function go(step) {
    if (step.startsWith('view:')) await view(step.slice(5));
    else await special[step]();
    await settle();
  }

  window.__tour = { steps, studioSteps: studioWalk, go, check, locale, setLocale: async (code) => {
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
  // The launcher's page and, while it is shown, the studio's page in its frame, measured by the
  // layout check (layout-check.js, installed before this script).
  function check() {
    const faults = window.__layoutCheck(document, '#app');
    const d = frameDoc();
    if (d) faults.push(...window.__layoutCheck(d, '#root').map((f) => 'studio: ' + f));
    faults.push(...noted.splice(0));
    return [...new Set(faults)];
  }
}
