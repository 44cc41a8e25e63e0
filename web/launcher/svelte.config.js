import { vitePreprocess } from '@sveltejs/vite-plugin-svelte';
import { cssHash } from '../shared/svelte-css-hash.js';

export default { preprocess: vitePreprocess(), compilerOptions: { cssHash } };
