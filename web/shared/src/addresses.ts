// What outside data may point the page at. Documents, services and mod pages carry addresses
// and pictures; the page follows or shows only the kinds checked here.

// Addresses reach the browser only as web pages: links come from outside data (sign-in pages,
// mod project links), and another scheme could start a local program or open a local file.
const BROWSER_SCHEMES = ['http:', 'https:'];

function schemeOf(url: string): string | null {
  try {
    return new URL(url).protocol;
  } catch {
    return null;
  }
}

/** An absolute http or https address. */
export function isWebUrl(url: string): boolean {
  return BROWSER_SCHEMES.includes(schemeOf(url) ?? '');
}

/** Throws the text the player sees for an address the browser must not be given. */
export function requireWebUrl(url: string): void {
  const scheme = schemeOf(url);
  if (scheme === null) throw `Ungültige Adresse: ${url}`;
  if (!BROWSER_SCHEMES.includes(scheme)) throw `Adresse nicht erlaubt: ${url}`;
}

/**
 * A picture the studio keeps itself (a PNG data URL), else nothing: a document never makes
 * the page load from elsewhere.
 */
export function safeImage(url: string | null | undefined): string | undefined {
  return url && url.startsWith('data:image/png;base64,') ? url : undefined;
}
