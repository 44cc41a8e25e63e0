import './app.css';
import '@quor/shared/controls.css';
import { flushSync, mount } from 'svelte';
import App from './App.svelte';
import { createStudio } from './lib/studio';

// Marks for the start-up timing: the stored state read, then the first screen on the page.
performance.mark('kilnworks:start');
const studio = createStudio();
performance.mark('kilnworks:loaded');
mount(App, { target: document.getElementById('root')!, props: { studio } });
flushSync();
performance.mark('kilnworks:interactive');
