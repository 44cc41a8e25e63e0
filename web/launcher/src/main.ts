import { mount } from 'svelte';
import './app.css';
import '@quor/shared/controls.css';
import AppShell from './components/AppShell.svelte';
import { installFailureTexts } from './lib/failures';
import { frame } from './lib/frame.svelte';

// The start calls go out before the component tree is built: their answers travel while it
// mounts, and the frame leaves its start screen as soon as they are in.
installFailureTexts();
void frame.start();
const app = mount(AppShell, { target: document.getElementById('app')! });

export default app;
