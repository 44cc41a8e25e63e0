// Project descriptions and changelogs come from Modrinth as markdown written by anyone. They are
// turned into HTML and then cut down to an allow-list: what is not listed here is dropped, so a
// new trick (an unknown tag, attribute or scheme) is removed by default instead of slipping past
// a list of known bad things. The markdown stack is loaded on first use, so the start of the
// launcher does not carry it.
import { isWebUrl } from '@quor/shared';
import type { Config } from 'dompurify';

const TAGS = [
  'a',
  'abbr',
  'b',
  'blockquote',
  'br',
  'code',
  'dd',
  'del',
  'details',
  'div',
  'dl',
  'dt',
  'em',
  'h1',
  'h2',
  'h3',
  'h4',
  'h5',
  'h6',
  'hr',
  'i',
  'img',
  'ins',
  'kbd',
  'li',
  'mark',
  'ol',
  'p',
  'pre',
  's',
  'small',
  'span',
  'strong',
  'sub',
  'summary',
  'sup',
  'table',
  'tbody',
  'td',
  'tfoot',
  'th',
  'thead',
  'tr',
  'u',
  'ul',
];
// No style, class or id: a picked-up class or inline style could place content over the rest of
// the launcher, and an id could shadow the page's own elements.
const ATTRS = ['href', 'src', 'alt', 'title', 'width', 'height', 'align', 'colspan', 'rowspan', 'start', 'open'];

const CONFIG: Config = {
  ALLOWED_TAGS: TAGS,
  ALLOWED_ATTR: ATTRS,
  ALLOW_DATA_ATTR: false,
  ALLOW_ARIA_ATTR: false,
  // Only absolute web addresses survive; the hook below also keeps data: out of pictures.
  ALLOWED_URI_REGEXP: /^https?:\/\//i,
  RETURN_TRUSTED_TYPE: false,
};

/** Links and pictures keep only absolute http(s) addresses; pictures only https ones. */
export function allowedAddress(attr: string, value: string): boolean {
  const v = value.trim();
  if (attr === 'src') return /^https:\/\//i.test(v);
  if (attr === 'href') return isWebUrl(v);
  return true;
}

type Render = (markdown: string) => string;
let stack: Promise<Render> | null = null;

function load(): Promise<Render> {
  stack ??= Promise.all([import('marked'), import('dompurify')]).then(([{ Marked }, { default: createPurify }]) => {
    const marked = new Marked({ gfm: true, breaks: true, async: false });
    const purify = createPurify(window);
    purify.addHook('uponSanitizeAttribute', (_node, data) => {
      if (!allowedAddress(data.attrName, data.attrValue)) data.keepAttr = false;
    });
    purify.addHook('afterSanitizeAttributes', (node) => {
      if (node.tagName === 'IMG') {
        node.setAttribute('loading', 'lazy');
        node.setAttribute('referrerpolicy', 'no-referrer');
      }
    });
    return (markdown: string) => purify.sanitize(marked.parse(markdown) as string, CONFIG) as string;
  });
  stack.catch(() => (stack = null));
  return stack;
}

/** The cleaned HTML of a markdown text; absent text gives the empty text. */
export async function renderMarkdown(markdown: string | null | undefined): Promise<string> {
  if (typeof markdown !== 'string' || markdown === '') return '';
  const render = await load();
  return render(markdown);
}
