// Pages that one view opens inside another's area: the project page of a Modrinth mod belongs
// to the mod browser and is opened by the profile page for an installed mod as well.
import type { Component } from 'svelte';
import ModDetailView from '../components/mods/ModDetailView.svelte';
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
  /** Lower-cased slugs, ids and names of what the profile holds. */
  installed?: Set<string>;
  onback: () => void;
  oninstalled: () => void;
}

export const modDetailPage: Component<ModDetailProps> | null = ModDetailView;
