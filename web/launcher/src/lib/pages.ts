// Pages that one view opens inside another's area. The mod browser provides the detail page
// of one mod; until it does, the profile page keeps its mod names as plain entries.
import type { Component } from 'svelte';
import type { Profile } from './types';

export interface ModDetailProps {
  projectId: string;
  /** What the page can show before the project's own record has arrived. */
  initial: {
    project_id: string;
    slug: string;
    title: string;
    author: string;
    icon_url: string | null;
    description: string;
    categories: string[];
    downloads: number;
    follows: number;
  };
  profile: Profile;
  /** Lower-cased mod ids installed in the profile. */
  installed: Set<string>;
  onback: () => void;
  oninstalled: () => void;
}

export const modDetailPage: Component<ModDetailProps> | null = null;
