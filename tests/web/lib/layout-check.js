// The layout check: what a screen's geometry, read from the DOM, says about its layout. Nothing
// may overflow its box or overlap its neighbour, or be cut without an ellipsis and a tooltip;
// text is not clipped at the top or bottom of its box; controls are drawn by the page (no
// engine choice box, spin buttons or tooltips) and large enough to hit; pictures keep their
// shape. It runs inside the page, so the same file serves the chromium tests and the real
// WebKitGTK window: chromium installs it as an init script, the window tests load it as a
// plain script. `installLayoutCheck()` sets `window.__layoutCheck(doc, rootSelector)`, which
// answers the faults found as texts.
//
// Plain JavaScript with no imports: `installLayoutCheck` must survive being sent as source text.

export function installLayoutCheck() {
  // Symbols that the fonts of many systems lack; the page draws icons instead.
  const BANNED = /[＋🖧⏱🕑➔🗑⟳🐞💡💬⌂▣◆☺⚔▤▦⚙✎⇢⇔🖼➤➡🔄⬇⚡⤓]|\u{1F1EC}\u{1F1E7}|\u{1F1E9}\u{1F1EA}/u;

  // Controls the engine would draw (a choice box opens a GTK pop-up in the app window, a
  // number field has GTK's spin arrows, a `title` shows GTK's tooltip), controls too small to
  // hit or read (an unticked check box collapsed to a 2-px bar), and pictures squashed out of
  // their shape.
  const CONTROL = 'button, input, select, textarea, a[href], summary, [role="button"], [role="checkbox"], [role="switch"], ' +
    '[role="combobox"], [role="slider"], [role="tab"], [role="option"], [role="spinbutton"], [role="menuitem"]';
  function checkControls(doc, all, name, r, style) {
    const faults = [];
    for (const el of all) {
      const tag = el.tagName.toLowerCase();
      if (tag === 'select') faults.push(`${name(el)}: a choice box the engine draws (a GTK pop-up in the window)`);
      if (tag === 'input' && el.type === 'number') faults.push(`${name(el)}: a number field with the engine's spin buttons`);
      if (el.hasAttribute('title') && tag !== 'iframe') faults.push(`${name(el)}: a tooltip the engine draws (title "${el.getAttribute('title').slice(0, 40)}")`);
      if (el.matches(CONTROL) && !(tag === 'input' && el.type === 'hidden')) {
        const b = r(el);
        if (b.width < 12 || b.height < 12) faults.push(`${name(el)}${tag === 'input' ? '[' + el.type + ']' : ''}: a control of ${b.width.toFixed(0)} × ${b.height.toFixed(0)} px, smaller than 12 × 12`);
      }
      if (tag === 'img' && el.complete && el.naturalWidth > 0 && el.naturalHeight > 0 && !/contain|cover|scale-down/.test(style(el).objectFit)) {
        const b = r(el);
        const drawn = b.width / b.height;
        const natural = el.naturalWidth / el.naturalHeight;
        if (Math.abs(drawn / natural - 1) > 0.15) faults.push(`${name(el)}: a picture squashed to ${b.width.toFixed(0)} × ${b.height.toFixed(0)} px`);
      }
    }
    return faults;
  }

  // Text cut at the top or bottom of the box that clips it: the glyphs' box (ascent to descent,
  // where capital umlauts' dots and descenders lie) reaches past the clipping box's inside. A
  // box that scrolls, and the toast stack, are left alone. Inputs are measured against their font's glyph box.
  function checkClippedText(doc, all, name, r, style) {
    const faults = [];
    const glyphs = new Map();
    const glyphHeight = (s) => {
      const key = `${s.fontStyle} ${s.fontWeight} ${s.fontSize} ${s.fontFamily}`;
      if (!glyphs.has(key)) {
        const probe = doc.createElement('span');
        probe.textContent = 'ÄÖÜgjÉ';
        probe.style.cssText = `position:fixed;left:-9999px;top:0;line-height:normal;white-space:nowrap;font:${key}`;
        doc.body.appendChild(probe);
        const range = doc.createRange();
        range.selectNodeContents(probe.firstChild);
        glyphs.set(key, range.getBoundingClientRect().height);
        probe.remove();
      }
      return glyphs.get(key);
    };
    const clipper = (el) => {
      for (let e = el; e && e !== doc.body; e = e.parentElement) {
        const s = style(e);
        const x = s.overflowX;
        const y = s.overflowY;
        if (x === 'visible' && y === 'visible') continue;
        // The toast stack lets its oldest toasts go at its top when more arrive than it holds.
        if (y === 'auto' || y === 'scroll' || e.classList.contains('stack')) return null;
        return e;
      }
      return null;
    };
    for (const el of all) {
      const tag = el.tagName.toLowerCase();
      if (tag === 'input' || tag === 'textarea') {
        if (tag === 'input' && !/^(text|search|password|email|url|tel|)$/.test(el.type)) continue;
        const s = style(el);
        const inner = el.clientHeight - parseFloat(s.paddingTop) - parseFloat(s.paddingBottom);
        const need = tag === 'textarea' ? Math.min(glyphHeight(s), parseFloat(s.lineHeight) || glyphHeight(s)) : glyphHeight(s);
        if (inner + 1 < need) faults.push(`${name(el)}: its text (${need.toFixed(1)} px high) is cut in a field ${inner.toFixed(1)} px high`);
        continue;
      }
      const texts = [...el.childNodes].filter((n) => n.nodeType === 3 && n.textContent.trim());
      if (!texts.length) continue;
      const box = clipper(el);
      if (!box) continue;
      const b = r(box);
      const bs = style(box);
      const top = b.top + parseFloat(bs.borderTopWidth);
      const bottom = top + box.clientHeight;
      for (const t of texts) {
        const range = doc.createRange();
        range.selectNodeContents(t);
        for (const line of range.getClientRects()) {
          if (line.height < 1 || line.bottom < top - 1 || line.top > bottom + 1) continue;
          if (line.top < top - 1) faults.push(`${name(el)}: text cut at the top by ${(top - line.top).toFixed(1)} px`);
          else if (line.bottom > bottom + 1) faults.push(`${name(el)}: text cut at the bottom by ${(line.bottom - bottom).toFixed(1)} px`);
        }
      }
    }
    return faults;
  }

  function checkLayout(doc, root) {
    const faults = [];
    const win = doc.defaultView;
    const vw = win.innerWidth;
    const vh = win.innerHeight;
    const name = (el) => {
      const cls = typeof el.className === 'string' && el.className ? '.' + el.className.trim().split(/\s+/).filter((c) => !c.startsWith('svelte-')).join('.') : '';
      const text = (el.textContent || '').trim().replace(/\s+/g, ' ').slice(0, 40);
      return `${el.tagName.toLowerCase()}${cls}${text ? ` "${text}"` : ''}`;
    };
    const r = (el) => el.getBoundingClientRect();
    const style = (el) => win.getComputedStyle(el);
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
    // So is the content of a closed disclosure (the engine may keep its boxes while hiding it).
    const skipped = (el) => (el.closest('svg') && el.tagName.toLowerCase() !== 'svg') || /^(colgroup|col)$/i.test(el.tagName) ||
      (el.parentElement && el.parentElement.closest('details:not([open])') && !el.closest('summary'));
    const inConsole = (el) => !!el.closest('.console .block');
    // The page draws its own tooltips from `data-tip` (the engine's, from `title`, are GTK's).
    // One marked `data-tip-cut` shows its own text whenever it is cut.
    const titled = (el, text) => {
      if (el.hasAttribute('data-tip-cut')) return true;
      for (let e = el, n = 0; e && n < 4; e = e.parentElement, n++) {
        const t = e.getAttribute && e.getAttribute('data-tip');
        if (t && t.replace(/\s+/g, ' ').includes(text)) return true;
      }
      return false;
    };
    const ownText = (el) =>
      [...el.childNodes].filter((n) => n.nodeType === 3).map((n) => n.textContent).join('').trim();

    // The page's own layer (an open choice box's list) hangs off the body, above the page.
    const layer = [...doc.querySelectorAll('body > .q-popup, body > .q-popup *')];
    const all = [...doc.querySelectorAll(root + ' *'), ...layer].filter((el) => !skipped(el) && !inConsole(el) && shown(el));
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
        // Code blocks and code editors scroll sideways by design.
        const scrollsX = ps.overflowX === 'auto' || ps.overflowX === 'scroll';
        if (!ellipsisParent && !scrollsX && (b.left < p.left - 1 || b.right > p.right + 1)) faults.push(`${name(el)} overflows ${name(parent)} sideways`);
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
      const drawn = tag === 'select' || (tag === 'input' && /^(range|checkbox|radio|color)$/.test(el.type));
      if (drawn) {
        const s = style(el);
        if ((s.appearance || s.webkitAppearance) !== 'none') faults.push(`${name(el)}${tag === 'input' ? '[' + el.type + ']' : ''}: drawn as the engine's own widget`);
        continue;
      }
      if (tag !== 'button') continue;
      const texts = [...el.childNodes].filter((n) => n.nodeType === 3 && n.textContent.trim());
      // A button of a title over a smaller line keeps its title at the top.
      if (texts.length === 0 || style(el).flexDirection === 'column') continue;
      const range = doc.createRange();
      range.selectNodeContents(texts[0]);
      const t = range.getBoundingClientRect();
      const b = r(el);
      const s = style(el);
      const top = b.top + parseFloat(s.borderTopWidth) + parseFloat(s.paddingTop);
      const bottom = b.bottom - parseFloat(s.borderBottomWidth) - parseFloat(s.paddingBottom);
      const off = (t.top + t.bottom) / 2 - (top + bottom) / 2;
      if (t.height > 0 && t.height < bottom - top + 2 && Math.abs(off) > 1.5) faults.push(`${name(el)}: label ${off.toFixed(1)} px off the middle`);
    }
    faults.push(...checkControls(doc, all, name, r, style));
    faults.push(...checkClippedText(doc, all, name, r, style));
    // The console takes exactly the room below the tabs and, while it follows the game, shows
    // the newest line.
    const panel = doc.querySelector('.console');
    if (panel && shown(panel)) {
      const page = panel.parentElement;
      const bottom = r(page).bottom - parseFloat(style(page).paddingBottom);
      if (Math.abs(r(panel).bottom - bottom) > 2) faults.push(`the console ends ${(bottom - r(panel).bottom).toFixed(0)} px above the page's end`);
      if (panel.hasAttribute('data-follow') && panel.scrollTop + panel.clientHeight < panel.scrollHeight - 2) faults.push('the console does not show its newest line');
    }
    // An open dialog holds the keyboard: the focus is inside the newest one.
    const open = [...doc.querySelectorAll('[role="dialog"], [role="alertdialog"]')].filter(shown);
    const top = open[open.length - 1];
    if (top && !top.contains(doc.activeElement)) faults.push(`the focus is outside the open dialog ${name(top)} (on ${name(doc.activeElement || doc.body)})`);
    const content = doc.querySelector('.content');
    if (content && content.scrollWidth > content.clientWidth + 1) faults.push('the content area scrolls sideways');
    // Toasts never cover a dialog's buttons.
    const toastBoxes = [...doc.querySelectorAll('.toast')].filter(shown).map(r);
    for (const dialog of doc.querySelectorAll('[role="dialog"], [role="alertdialog"]')) {
      for (const btn of dialog.querySelectorAll('button')) {
        if (!shown(btn)) continue;
        const b = r(btn);
        if (toastBoxes.some((t) => t.left < b.right && t.right > b.left && t.top < b.bottom && t.bottom > b.top)) {
          faults.push(`a toast covers the dialog button ${name(btn)}`);
        }
      }
    }
    for (const t of doc.querySelectorAll('.toast')) {
      if (/not found/i.test(t.textContent || '')) faults.push(`toast: ${t.textContent}`);
    }
    return faults;
  }

  window.__layoutCheck = checkLayout;
}
