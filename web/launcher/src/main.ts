import { mount } from 'svelte';
import './app.css';
import '@quor/shared/controls.css';
import AppShell from './components/AppShell.svelte';

const app = mount(AppShell, { target: document.getElementById('app')! });

export default app;
