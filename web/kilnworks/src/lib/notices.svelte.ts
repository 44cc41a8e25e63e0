// Short messages for the user at the edge of the page. Outside text is shown as text only.
export type NoticeKind = 'info' | 'success' | 'warning' | 'error';

export interface Notice {
  id: number;
  kind: NoticeKind;
  text: string;
}

class Notices {
  list = $state<Notice[]>([]);
  private next = 1;

  show(text: string, kind: NoticeKind = 'info', ms = kind === 'error' || kind === 'warning' ? 9000 : 4000): number {
    const id = this.next++;
    this.list = [...this.list, { id, kind, text }];
    if (ms > 0) setTimeout(() => this.dismiss(id), ms);
    return id;
  }

  dismiss(id: number): void {
    this.list = this.list.filter((n) => n.id !== id);
  }
}

export const notices = new Notices();
