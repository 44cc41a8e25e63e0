import './app.css';
import { mount } from 'svelte';
import App from './App.svelte';
import { createStudio } from './lib/studio';

mount(App, { target: document.getElementById('root')!, props: { studio: createStudio() } });
