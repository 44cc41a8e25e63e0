// Files the user picks or drops into an editor. Each is size-checked before any of it is read,
// since a read file travels inside the project, which the page keeps in its limited storage.

export const MAX_IMAGE_BYTES = 5 * 1024 * 1024;
export const MAX_SOUND_BYTES = 2 * 1024 * 1024;
export const MAX_JSON_BYTES = 2 * 1024 * 1024;

const mb = (bytes: number) => (bytes / (1024 * 1024)).toFixed(bytes < 1024 * 1024 ? 2 : 1).replace('.', ',');

/** The message for a file over the limit, or null when it may be read. */
export function tooLarge(file: { name: string; size: number }, limit: number): string | null {
  if (file.size <= limit) return null;
  return `Die Datei "${file.name}" ist zu groß (${mb(file.size)} MB). Erlaubt sind höchstens ${mb(limit)} MB.`;
}

export class FileTooLarge extends Error {}

function checked(file: File, limit: number): File {
  const why = tooLarge(file, limit);
  if (why) throw new FileTooLarge(why);
  return file;
}

/** Any blob as a data URL, without a size check. */
export function blobDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const r = new FileReader();
    r.onload = () => resolve(String(r.result));
    r.onerror = () => reject(r.error);
    r.readAsDataURL(blob);
  });
}

export function readDataUrl(file: File, limit: number): Promise<string> {
  return blobDataUrl(checked(file, limit));
}

export function readText(file: File, limit: number): Promise<string> {
  return checked(file, limit).text();
}

/** Asks the user for one file; null when the picker is closed without one. */
export function pickFile(accept: string): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.onchange = () => resolve(input.files?.[0] ?? null);
    input.oncancel = () => resolve(null);
    input.click();
  });
}
