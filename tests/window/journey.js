// The modder's journey in the real window: the body of an async function run in the launcher's
// page by the test build of the program (tests/window/journey_test.cpp puts `post`, `until`,
// `byText` and `studio` from gui_kit.h in front, and `JOURNEY` with the test's paths).
// It drives the studio in the Mod Creator view's frame with real pointer clicks and key presses
// (test_click, test_key), types at ten characters a second and clicks on at once, and answers
// with what the page kept, what the layout check found at every screen, and where the files went.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const out = { faults: [], steps: [], typed: {} };
const note = (text) => post({ cmd: 'test_note', args: { text } });
/** A command of the test build that must not fail. */
async function harness(cmd, args) {
  const answer = await post({ cmd, args });
  if (answer && answer.error) throw new Error(`${cmd}: ${answer.error}`);
  return answer.ok;
}
let shots = 0;
let stepName = 'start';

// The layout check of the layout tour, loaded from the test's own pages.
const checkScript = document.createElement('script');
checkScript.src = '/__test/layout-check.js';
document.head.append(checkScript);
await until('the layout check', () => window.__layoutCheck);

const { win, doc } = await studio();
const frame = document.querySelector('iframe[title="Kilnworks"]');
const q = (sel, root = doc) => root.querySelector(sel);
const qa = (sel, root = doc) => [...root.querySelectorAll(sel)];
const text = (el) => (el.getAttribute('aria-label') || el.textContent || '').trim().replace(/\s+/g, ' ');
const button = (label, root = doc) => qa('button', root).find((b) => text(b) === label && b.getClientRects().length);
const dialog = () => qa('[role="dialog"]').filter((d) => !d.classList.contains('q-popup')).pop();
/** The open project as the page keeps it in its storage (written on the next frame). */
const storedNow = () => JSON.parse(win.localStorage.getItem('kilnworks-storage') ?? '{"state":{}}').state.currentProject ?? {};
async function stored() {
  // The page writes its storage once the changes pause (a quarter of a second).
  await sleep(700);
  await until('the stored project', () => storedNow().id);
  return storedNow();
}

/** Each screen the journey reaches: a screenshot and the layout check (sizes of controls included). */
async function step(name) {
  stepName = name;
  out.steps.push(name);
  await note('journey: ' + name);
  await sleep(350);
  for (const d of [document, doc]) if (d.fonts) await Promise.race([d.fonts.ready, sleep(3000)]);
  for (const f of window.__layoutCheck(doc, '#root')) out.faults.push(`${name}: ${f}`);
  shots++;
  await harness('test_screenshot', { path: `${JOURNEY.shots}/journey-${String(shots).padStart(2, '0')}-${name}.png` });
  await sleep(250);
}

// ---- the player's hands ---------------------------------------------------------------------
/** A real click in the middle of an element of the studio's frame (the window system's click). */
async function click(el, what) {
  if (!el) throw new Error(`${stepName}: nothing to click for ${what}`);
  // Scrolled to as a player would; an open list closes when the page under it scrolls.
  const seen = el.getBoundingClientRect();
  if (seen.top < 0 || seen.bottom > win.innerHeight || seen.left < 0 || seen.right > win.innerWidth) {
    el.scrollIntoView({ block: 'center', inline: 'nearest' });
    await sleep(150);
  }
  const r = el.getBoundingClientRect();
  if (r.width < 12 || r.height < 12) out.faults.push(`${stepName}: ${what} is ${r.width.toFixed(0)} × ${r.height.toFixed(0)} px`);
  const f = frame.getBoundingClientRect();
  const x = Math.round(f.left + r.left + r.width / 2);
  const y = Math.round(f.top + r.top + r.height / 2);
  await harness('test_click', { x, y, ctrl: false });
  await sleep(200);
}
const clickButton = async (label, root) => click(await until(label, () => {
  const b = button(label, root);
  return b && !b.disabled ? b : null;
}), label);
/** Typed as a person types: one key press at a time, ten a second. */
async function type(s, perSecond = 10) {
  for (const ch of s) {
    await harness('test_key', { text: ch });
    await sleep(1000 / perSecond);
  }
}
const key = (name) => harness('test_key', { key: name });
/** Clicks into a field, empties it with the keyboard and types the text. */
async function fill(el, s, what) {
  await click(el, what);
  await key('End');
  for (let i = el.value.length; i > 0; i--) await key('BackSpace');
  await type(s);
  await sleep(150);
}
/** The control a label names (a label element around it or pointing at it). */
function field(label, root = doc) {
  const l = qa('label', root).find((x) => (x.textContent || '').trim().replace(/\s+/g, ' ').startsWith(label) && x.getClientRects().length);
  return l && l.control;
}
/** Chooses an option of a page-drawn choice box by its shown text (or its start), with the pointer. */
async function choose(box, label, start = false, retries = 2) {
  const matches = (o) => (start ? o.textContent.trim().startsWith(label) : o.textContent.trim() === label);
  const find = () => qa('.q-popup [role="option"]').find(matches);
  // One click opens the list, also while the page still scrolls to the box.
  if (!q('.q-popup')) await click(box, 'choice box ' + label);
  const option = await until('option ' + label, find);
  await click(option, 'option ' + label);
  await until('the list to close', () => !q('.q-popup'));
  // On a loaded machine the list can still move under the pointer and the click take the option
  // beside the one meant: as a person would, look at the box and choose again.
  if (!matches(box) && retries > 0) await choose(box, label, start, retries - 1);
}
async function tick(label) {
  const box = field(label);
  if (!box) throw new Error(`${stepName}: no check box ${label}`);
  await click(box, 'check box ' + label);
  if (!box.checked) out.faults.push(`${stepName}: the check box "${label}" is not ticked after a click`);
}
const tab = async (label) => click(await until('tab ' + label, () => q(`nav button[aria-label="${label}"]`)), 'tab ' + label);
const editorTab = async (label) => click(await until('editor tab ' + label, () => qa('[role="tab"]').find((t) => t.textContent.trim() === label)), label);
const sectionNew = async (title) =>
  click(await until('new in ' + title, () => qa('section > header').find((h) => (q('h3', h)?.textContent || '').startsWith(title))?.querySelector('button')), 'Neu ' + title);
async function saveEditor() {
  await clickButton('Speichern', q('section.editor header'));
  await until('the editor to close', () => !q('section.editor'), 15000);
}

// ---- the pixel editor ------------------------------------------------------------------------
/** Draws in the open pixel editor: one colour of the palette at a few pixels. */
async function draw(colourIndex, cells) {
  const d = await until('the pixel editor', () => dialog() && q('canvas', dialog()) && dialog());
  await click(qa('.palette .swatch', d)[colourIndex], 'colour ' + colourIndex);
  const canvas = q('canvas', d);
  for (const [x, y] of cells) {
    const r = canvas.getBoundingClientRect();
    const f = frame.getBoundingClientRect();
    canvas.scrollIntoView({ block: 'center' });
    await harness('test_click', {
      x: Math.round(f.left + r.left + ((x + 0.5) * r.width) / 16),
      y: Math.round(f.top + r.top + ((y + 0.5) * r.height) / 16),
      ctrl: false,
    });
    await sleep(120);
  }
}
/** Imports the test's picture through the editor's own file chooser and checks what it drew. */
async function importPicture() {
  const d = await until('the pixel editor', () => dialog() && q('canvas', dialog()) && dialog());
  await harness('test_choose_files', { paths: [JOURNEY.picture] });
  await clickButton('Bild importieren', d);
  const canvas = q('canvas', d);
  const pixel = (x, y) => [...canvas.getContext('2d').getImageData(x * 24 + 12, y * 24 + 12, 1, 1).data].slice(0, 3).join(',');
  // A loaded machine can hold the decoding back for many seconds; a minute, as for any screen.
  const loaded = await until('the imported picture', () => q('.problem', d) || (pixel(2, 2) === '220,40,40' && d), 60000).catch(() => null);
  const problem = q('.problem', d);
  out.typed.picture = problem ? problem.textContent.trim() : loaded ? [pixel(2, 2), pixel(13, 2), pixel(2, 13)] : 'not drawn';
}
async function applyPicture() {
  await clickButton('Übernehmen', dialog());
  await until('the pixel editor to close', () => !q('[role="dialog"] canvas'));
}

// ---- the journey -----------------------------------------------------------------------------
await step('projects');
await clickButton(button('Projekt erstellen') ? 'Projekt erstellen' : 'Neues Projekt');
await until('the creation dialog', () => doc.getElementById('c-name'));
await fill(doc.getElementById('c-name'), JOURNEY.projectName, 'Projekt Name');
await fill(doc.getElementById('c-modid'), 'gluehmod', 'Mod ID');
await fill(doc.getElementById('c-author'), 'Jörg Müller', 'Author');
await step('create');
await clickButton('Erstellen');
await until('the workspace', () => q('section.workspace'));
const created = await stored();
out.typed.project = { name: created.name, modId: created.modId, author: created.author };
await step('workspace');

// A picture imported into the texture library.
await tab('Texturen');
await clickButton('Neue Textur');
await importPicture();
await step('pixel-import');
await applyPicture();
await step('textures');

// The block: awkward names, a texture per face, ticked flags, a lit variant, a block entity.
await tab('Blöcke');
await sectionNew('Blöcke');
await until('the block editor', () => q('section.editor'));
await fill(field('Block Name'), JOURNEY.blockName, 'Block Name');
await fill(field('Anzeigename'), 'Leuchtblock Ärger', 'Anzeigename');
await clickButton('Pro Seite');
const FACES = ['Oben', 'Unten', 'Vorne', 'Hinten', 'Rechts', 'Links'];
for (let i = 0; i < FACES.length; i++) {
  await click(await until('face ' + FACES[i], () => q(`.cross button[aria-label="${FACES[i]}"]`)), 'face ' + FACES[i]);
  if (i === 0) await importPicture();
  else await draw(i * 3, [[i, i], [15 - i, i], [i, 15 - i]]);
  if (i === 1) await step('face-editor');
  await applyPicture();
}
await step('block-faces');
await editorTab('Eigenschaften');
await tick('Transparent');
await tick('Werkzeug erforderlich');
await choose(field('Sound'), 'Glass');
await step('block-props');
await editorTab('Technik');
await click(await until('block entity switch', () => q('button[role="switch"][aria-label="BlockEntity"]')), 'BlockEntity');
await fill(await until('slots', () => field('Inventar-Slots')), '9', 'Inventar-Slots');
await click(await until('blockstate switch', () => q('button[role="switch"][aria-label="Blockstate Properties"]')), 'Blockstate Properties');
await clickButton(await until('a variant', () => button('Textur setzen') && 'Textur setzen'));
await draw(5, [[7, 7], [8, 8]]);
await applyPicture();
await step('block-technik');
await saveEditor();
await step('block-saved');

// The creative tab (before the items that go into it).
await tab('GUI');
await click(await until('new creative tab', () => qa('section > header').find((h) => (q('h3', h)?.textContent || '').startsWith('Creative Tabs'))?.querySelector('button')), 'Neu Creative Tab');
await fill(await until('tab name', () => doc.getElementById('ct-name')), 'gluehtab', 'Tab-Name');
await fill(doc.getElementById('ct-display'), 'Glüh-Tab', 'Anzeigename');
await clickButton('Erstellen', dialog());
await until('the tab', () => q('.tab .q-select'));
await step('creative-tab');

// An item named with a Java keyword, with a picture and ticked flags, in the custom tab.
await tab('Items');
await sectionNew('Items');
await fill(await until('item name', () => field('Item Name')), 'switch', 'Item Name');
await fill(field('Anzeigename'), 'Glühstein', 'Anzeigename');
await clickButton('Textur zeichnen');
await importPicture();
await applyPicture();
await tick('Verzauberungs-Glanz');
await tick('Feuerresistent');
await choose(field('Creative Tab'), 'Glüh-Tab (Custom)');
await step('item');
await saveEditor();

// A food with a decimal typed the German way.
await sectionNew('Items');
await fill(await until('item name', () => field('Item Name')), 'gluehbeere', 'Item Name');
await fill(field('Anzeigename'), 'Glühbeere', 'Anzeigename');
await editorTab('Nahrung');
await click(await until('food switch', () => q('button[role="switch"][aria-label="Nahrung"]')), 'Nahrung');
await fill(await until('hunger', () => field('Hunger (Keulen)')), '6', 'Hunger');
await fill(field('Sättigung'), '0,6', 'Sättigung');
await tick('Immer essbar');
await step('food');
await saveEditor();

// The icon of the creative tab: the item.
await tab('GUI');
await choose(await until('the icon choice', () => q('.tab .q-select')), 'switch');

// An entity with the zombie model, following its parents and tempted by the item.
await tab('Entities');
await sectionNew('Entities');
await fill(await until('entity name', () => field('Entity Name')), 'gluehzombie', 'Entity Name');
await fill(field('Anzeigename'), 'Glühzombie Ärger', 'Anzeigename');
await clickButton('Tier');
await clickButton('Zombie');
await clickButton('Textur zeichnen');
await importPicture();
await applyPicture();
await step('entity');
await editorTab('Verhalten & Code');
const goal = (name) => qa('.goal').find((g) => (q('.check', g)?.textContent || '').includes(name));
for (const name of ['Eltern folgen', 'Mit Item anlocken lassen']) {
  const box = await until('goal ' + name, () => q('input[type="checkbox"]', goal(name)));
  await click(box, 'goal ' + name);
  if (!box.checked) out.faults.push(`entity: the goal "${name}" is not ticked after a click`);
}
// The tempt goal's item: picked from the items as in a recipe, else typed as an id.
const tempt = goal('Mit Item anlocken lassen');
const picker = q('.picker button', tempt);
if (picker) {
  await click(picker, 'the tempt item');
  await type('Glühstein');
  await click(await until('the item', () => qa('[role="option"]', tempt).find((o) => o.textContent.includes('gluehmod:switch'))), 'Glühstein');
} else {
  const item = qa('.params label', tempt).find((l) => /item/i.test(l.textContent))?.control ?? qa('.params input', tempt).pop();
  await fill(item, 'gluehmod:switch', 'the tempt item');
}
await tick('Feuerfest');
await tick('Lautlos');
await step('entity-goals');
await saveEditor();

// A GUI with slots, linked to the block.
await tab('GUI');
await sectionNew('GUI Screens');
await fill(await until('screen name', () => doc.getElementById('gs-name')), 'gluehofen', 'Name');
await fill(doc.getElementById('gs-display'), 'Glühofen', 'Anzeigename');
await clickButton('Ofen-Layout');
await choose(doc.getElementById('gs-block'), 'Leuchtblock Ärger');
await step('gui');
await saveEditor();

// A shaped recipe: the item from diamonds around the block.
await tab('Gameplay');
await sectionNew('Rezepte');
await fill(await until('recipe name', () => doc.getElementById('re-name')), 'gluehstein_aus_diamanten', 'Rezeptname');
async function pick(slotLabel, search, id) {
  await click(await until(slotLabel, () => q(`button.slot[aria-label^="${slotLabel}"]`)), slotLabel);
  await until('the item list', () => q('.picker [role="listbox"]'));
  await type(search, 20);
  await click(await until(id, () => qa('.picker [role="option"]').find((o) => (q('.id', o)?.textContent || '').trim() === id)), id);
}
await pick('Ergebnis wählen', 'Glühstein', 'gluehmod:switch');
for (const i of [1, 3, 7, 9]) await pick(`Feld ${i}`, 'diamond', 'minecraft:diamond');
for (const i of [2, 4, 6, 8]) await pick(`Feld ${i}`, 'Glühstein', 'gluehmod:switch');
await pick('Feld 5', 'Leuchtblock', `gluehmod:${JOURNEY.blockName}`);
await step('recipe');
await saveEditor();

// ---- references between elements ----------------------------------------------------------
/** The row of a list (its title as shown) in the open tab. */
const row = (title) => qa('section li').find((li) => (q('.title', li)?.textContent || '').trim() === title);
/**
 * A text as the modder reads it: in an element on screen, not hidden, not cut off by its box.
 * Answers the element's whole text.
 */
async function seen(what, find, ms = 15000) {
  const el = await until(what, () => {
    const e = find();
    return e && e.getClientRects().length && (e.closest('[hidden]') === null) ? e : null;
  }, ms);
  el.scrollIntoView({ block: 'center', inline: 'nearest' });
  await sleep(150);
  const r = el.getBoundingClientRect();
  const style = win.getComputedStyle(el);
  if (r.bottom <= 0 || r.top >= win.innerHeight || style.visibility === 'hidden' || Number(style.opacity) === 0)
    out.faults.push(`${stepName}: ${what} is not on screen`);
  if (el.scrollWidth > el.clientWidth + 1) out.faults.push(`${stepName}: ${what} is cut off ("${text(el)}")`);
  return text(el);
}
const asked = () => q('[role="alertdialog"]');
/**
 * A question stands clear on top of the page once it has risen: it and everything around it at
 * full opacity, the card itself at its centre, and, as the window really draws it, its title
 * as bright as its colour. The page's own answers can all be right while the window still
 * draws a step of the rise it has passed, so the last is read from a picture of the window.
 */
async function standsClear(card, what) {
  for (let el = card; el; el = el.parentElement) {
    const o = win.getComputedStyle(el).opacity;
    if (o !== '1') out.faults.push(`${what} is drawn at opacity ${o} (${el.tagName} ${el.className})`);
  }
  const r = card.getBoundingClientRect();
  if (!card.contains(doc.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)))
    out.faults.push(`${what} is not on top at its centre`);
  const title = q('h3', card).getBoundingClientRect();
  const f = frame.getBoundingClientRect();
  const brightest = await brightestIn(f.left + title.left, f.top + title.top, title.width, title.height);
  const [cr, cg, cb] = win.getComputedStyle(q('h3', card)).color.match(/\d+/g).map(Number);
  if (brightest < 0.95 * (cr + cg + cb))
    out.faults.push(`${what} is drawn faint (title at ${brightest} of ${cr + cg + cb})`);
}
/** The brightest pixel (sum of its channels) in a box of the window as a picture of it shows. */
async function brightestIn(x, y, w, h) {
  const name = `clear-${shots}-${Date.now()}.png`;
  await harness('test_screenshot', { path: `${JOURNEY.pages}/${name}` });
  // The picture is written beside the test's own pages once the window has drawn it.
  let picture = null;
  for (let waited = 0; !picture; waited += 100) {
    if (waited > 60000) throw new Error('no picture of the window');
    await sleep(100);
    const answer = await fetch(`/__test/${name}`, { cache: 'no-store' });
    if (answer.ok) picture = await createImageBitmap(await answer.blob()).catch(() => null);
  }
  const k = picture.width / window.innerWidth;
  const canvas = document.createElement('canvas');
  [canvas.width, canvas.height] = [Math.ceil(w * k), Math.ceil(h * k)];
  const g = canvas.getContext('2d');
  g.drawImage(picture, -x * k, -y * k);
  const px = g.getImageData(0, 0, canvas.width, canvas.height).data;
  let best = 0;
  for (let i = 0; i < px.length; i += 4) best = Math.max(best, px[i] + px[i + 1] + px[i + 2]);
  return best;
}
out.references = {};

// A second item and a recipe that makes it out of a diamond.
await tab('Items');
await sectionNew('Items');
await fill(await until('item name', () => field('Item Name')), 'gem', 'Item Name');
await fill(field('Anzeigename'), 'Edelstein', 'Anzeigename');
await saveEditor();
/** A shaped recipe of one diamond that makes the item `id` (found in the picker by `search`): its row's text. */
async function diamondRecipe(name, search, id) {
  await sectionNew('Rezepte');
  await fill(await until('recipe name', () => doc.getElementById('re-name')), name, 'Rezeptname');
  await pick('Ergebnis wählen', search, id);
  await pick('Feld 5', 'diamond', 'minecraft:diamond');
  await saveEditor();
  return seen(`the recipe ${name}`, () => q('.sub', row(name)));
}
/** Renames the element of the row `title` in its editor; answers the recipe's row once it shows `now`. */
async function renameAndFollow(where, title, label, to, recipe, now) {
  await tab(where);
  await click(await until(title, () => q('button.open', row(title))), title);
  await fill(await until(label, () => field(label)), to, label);
  await saveEditor();
  await tab('Gameplay');
  return seen(`the recipe ${recipe} making ${now}`, () => {
    const sub = q('.sub', row(recipe));
    return sub && sub.textContent.includes(now) ? sub : null;
  });
}
await tab('Gameplay');
out.references.before = await diamondRecipe('edelstein_aus_diamant', 'Edelstein', 'gluehmod:gem');

// Renamed in its editor, gem -> juwel: the recipe follows.
out.references.renamed = await renameAndFollow('Items', 'Edelstein', 'Item Name', 'juwel', 'edelstein_aus_diamant', '→ juwel x1');
await step('renamed');

// Deleting the item asks first, naming the recipe; deleted anyway, the recipe is marked.
await tab('Items');
await click(await until('delete juwel', () => q('button[aria-label="Löschen"]', row('Edelstein'))), 'Löschen juwel');
out.references.question = await seen('the question', () => asked() && q('p', asked()));
// The question rises into view; its picture is taken once it stands.
await until('the question to stand', () => asked().getAnimations().every((x) => x.playState === 'finished'), 5000).catch(() => null);
await standsClear(asked(), 'the delete question');
await step('delete-question');
await clickButton('Trotzdem löschen', asked());
await until('the question to close', () => !asked());
await tab('Gameplay');
out.references.mark = await seen('the missing mark', () => q('.broken', row('edelstein_aus_diamant')));
await step('reference-missing');

// Export and Run refuse the project while the recipe names the missing item.
await clickButton('Export', q('section.workspace header'));
await clickButton('Exportieren', await until('the export dialog', dialog));
out.references.exportRefusal = await seen('the export refusal', () => q('.fail', dialog()), 60000);
await step('export-refused');
await clickButton('Schließen', dialog());
await clickButton('Run', q('section.workspace header'));
await clickButton('Minecraft starten', await until('the run dialog', dialog));
out.references.runRefusal = await seen('the run refusal', () => q('[role="alert"]', dialog()), 60000);
await step('run-refused');
await clickButton('Schließen', dialog());
await until('the run dialog to close', () => !dialog());

// The recipe goes too (nothing refers to it, so a plain question): the project is whole again.
await click(await until('delete the recipe', () => q('button[aria-label="Löschen"]', row('edelstein_aus_diamant'))), 'Löschen Rezept');
out.references.lastQuestion = await seen('the question', () => asked() && q('p', asked()));
await clickButton('Löschen', asked());
await until('the question to close', () => !asked());
await until('the recipe gone', () => !row('edelstein_aus_diamant'));
out.references.marksLeft = qa('.broken').length;

// A recipe that makes the entity's spawn egg, picked from the project like any item; the entity
// renamed in its editor, gluehzombie -> gluehwaechter: the recipe follows its egg.
out.references.eggBefore = await diamondRecipe('ei_aus_diamant', 'Glühzombie', 'gluehmod:gluehzombie_spawn_egg');
out.references.eggRenamed = await renameAndFollow(
  'Entities', 'Glühzombie Ärger', 'Entity Name', 'gluehwaechter', 'ei_aus_diamant', 'gluehwaechter_spawn_egg',
);
await step('egg-renamed');

// A procedure: typing at ten keys a second and clicking on at once keeps every character.
await tab('Prozeduren');
await clickButton('Neue Prozedur');
const nameField = await until('the procedure name', () => doc.getElementById('pr-name'));
await fill(nameField, JOURNEY.procedureName, 'Name');
await sleep(300);
const kind = await until('the action choice', () => q('.add .q-select'));
await click(kind, 'the action choice');
await until('the action list', () => q('.q-popup [role="option"]'));
await key('Down');
await key('Return');
await click(await until('+ Hinzufügen', () => button('+ Hinzufügen')), '+ Hinzufügen');
await click(kind, 'the action choice');
await click(await until('chat', () => qa('.q-popup [role="option"]').find((o) => o.textContent.trim().startsWith('Chat'))), 'chat');
await click(button('+ Hinzufügen'), '+ Hinzufügen');
const chatText = await until('the chat text', () => qa('.param input').find((i) => i.getAttribute('aria-label') === '2 text'));
await fill(chatText, JOURNEY.chatText, 'the chat text');
await sleep(300);
await click(button('+ Hinzufügen'), '+ Hinzufügen');
await sleep(600);
const made = await stored();
const proc = made.procedures[0];
// What every click and key press of the way left in the project.
const [block] = made.blocks;
const [item, food] = made.items;
const [entity] = made.entities;
out.made = {
  block: {
    name: block.name,
    faces: Object.keys(block.faceTextures ?? {}).length,
    distinctFaces: new Set(Object.values(block.faceTextures ?? {})).size,
    sound: block.sound,
    transparent: block.transparent,
    requiresTool: block.requiresToolToBreak,
    variants: block.blockstateVariants.filter((v) => v.textureUrl).map((v) => v.condition),
    inventory: block.blockEntity?.inventorySize ?? null,
  },
  item: { name: item.name, tab: item.creativeTab, glint: item.hasGlint, fireResistant: item.fireResistant, picture: !!item.textureUrl },
  food: { hunger: food.foodHunger, saturation: food.foodSaturation, alwaysEdible: food.foodAlwaysEdible },
  tab: made.creativeTabs.map((t) => [t.name, t.displayName, t.iconItem]),
  entity: {
    model: entity.modelType,
    hostile: entity.hostile,
    goals: entity.aiGoals.map((g) => g.kind),
    flags: Object.keys(entity.behaviorFlags).filter((k) => entity.behaviorFlags[k]),
  },
  gui: made.guiScreens.map((g) => [g.name, g.linkedBlock === block.name, g.elements.filter((e) => e.type === 'slot').length]),
  recipe: made.recipes
    .filter((r) => r.name !== 'ei_aus_diamant')
    .map((r) => [r.type, r.result, r.pattern.join('|'), Object.values(r.key).sort().join(' ')]),
  eggRecipe: made.recipes.filter((r) => r.name === 'ei_aus_diamant').map((r) => r.result),
};
out.typed.procedure = { name: proc.name, actions: proc.actions.map((a) => a.kind), chat: proc.actions[1]?.params?.text ?? null };
await step('procedure');

// Saved to a file, and opened again from it.
await clickButton('Speichern', q('section.workspace header'));
await until('saved', () => [...document.querySelectorAll('.toast, [role="status"]'), ...qa('.toast')].some((t) => /gespeichert/.test(t.textContent)), 15000);
out.before = await stored();
await clickButton('Zurück', q('section.workspace header'));
await clickButton('Projekt öffnen');
await until('the project again', () => q('section.workspace'), 15000);
out.after = await stored();
await step('reopened');

// Exported for Forge 1.20.1 (the project's own loader).
async function exportNow() {
  await clickButton('Export', q('section.workspace header'));
  await clickButton('Exportieren', await until('the export dialog', dialog));
  await until('exported', () => q('[role="dialog"] .ok') || q('[role="dialog"] .fail') || q('[role="dialog"] [role="alert"]'), 120000);
  const d = dialog();
  const result = (q('.ok', d) || q('.fail', d) || q('[role="alert"]', d)).textContent.trim();
  await step('export-' + storedNow().modLoader);
  await clickButton('Schließen', d);
  return result;
}
out.exports = [await exportNow()];

// Fabric 1.20.1 through the migration dialog (a copy of the project).
await clickButton('Migrieren', q('section.workspace header'));
await clickButton('Fabric', await until('the migration dialog', dialog));
await step('migrate');
const version = doc.getElementById('mig-version');
if (version.getAttribute('data-value') !== '1.20.1') await choose(version, '1.20.1', true);
await clickButton('Kopie erstellen', dialog());
await until('the fabric copy', () => storedNow().modLoader === 'fabric');
out.exports.push(await exportNow());

// NeoForge 1.21.1: the saved document as a NeoForge 1.21.1 copy, opened from its file.
// Its export writes no entities, so it would refuse the recipe that makes a spawn egg: the copy goes without it.
const neo = {
  ...out.before,
  recipes: out.before.recipes.filter((r) => !r.result.endsWith('_spawn_egg')),
  id: 'journey-neoforge',
  name: out.before.name + ' (NeoForge)',
  modLoader: 'neoforge',
  minecraftVersion: '1.21.1',
};
const written = await post({ cmd: 'save_project_to_file', args: { filePath: JOURNEY.neoforgeFile, projectJson: JSON.stringify(neo, null, 2) } });
if (written.error) throw new Error('writing the NeoForge copy: ' + written.error);
await clickButton('Zurück', q('section.workspace header'));
await clickButton('Projekt öffnen');
await until('the NeoForge copy', () => q('section.workspace') && storedNow().modLoader === 'neoforge', 15000);
out.exports.push(await exportNow());

// The native generator: Run on the Forge project writes its tree and then needs Gradle.
await clickButton('Zurück', q('section.workspace header'));
await click(await until('the forge project', () => qa('.project.card').find((c) => c.textContent.includes(JOURNEY.projectName) && !c.textContent.includes('NeoForge') && !/fabric/i.test(c.textContent))), 'the project');
await until('the workspace', () => q('section.workspace') && storedNow().modLoader === 'forge');
await clickButton('Run', q('section.workspace header'));
await clickButton('Minecraft starten', await until('the run dialog', dialog));
await until('the run to end', () => !button('Stoppen') && qa('[role="dialog"] .log, [role="dialog"] pre').length && /Fehler|fehlgeschlagen|nicht möglich|gestartet|exit/i.test(dialog().textContent), 180000).catch(() => null);
out.run = dialog() ? dialog().textContent.trim().replace(/\s+/g, ' ').slice(0, 2000) : '';
await step('run');
out.asked = await harness('test_dialogs_asked', {});
out.projects = JSON.parse(win.localStorage.getItem('kilnworks-storage')).state.projects.map((p) => [p.name, p.modLoader, p.minecraftVersion]);
return out;
