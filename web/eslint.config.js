// The linter of the three web packages (scripts/lint.sh web, test entry web_lint). Besides the
// recommended sets for TypeScript and Svelte it reads the types for the mistakes that compile
// and still misbehave: a promise nobody awaits or catches loses its failure, a promise handed
// where a plain function is expected is never awaited, and a switch over a union that misses
// a member silently does nothing for it.
import js from '@eslint/js';
import svelte from 'eslint-plugin-svelte';
import globals from 'globals';
import ts from 'typescript-eslint';

export default ts.config(
  {
    ignores: [
      '**/node_modules/',
      '**/dist/',
      '*/vite.config.ts',
      '*/svelte.config.js',
      'shared/svelte-css-hash.js',
      'eslint.config.js',
    ],
  },
  js.configs.recommended,
  ts.configs.recommended,
  svelte.configs.recommended,
  {
    languageOptions: {
      globals: { ...globals.browser },
      parserOptions: { projectService: true, tsconfigRootDir: import.meta.dirname, extraFileExtensions: ['.svelte'] },
    },
  },
  {
    files: ['**/*.svelte', '**/*.svelte.ts'],
    languageOptions: { parserOptions: { parser: ts.parser } },
  },
  {
    files: ['**/*.ts', '**/*.svelte'],
    rules: {
      // A leading "_" names what is taken apart only to be left out ({ id: _id, ...rest }).
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_', destructuredArrayIgnorePattern: '^_' },
      ],
      // The pages replace a collection held in state ($state.raw) rather than change it in place,
      // and keep plain Maps and Sets for bookkeeping no view reads: neither wants the reactive
      // SvelteMap or SvelteSet.
      'svelte/prefer-svelte-reactivity': 'off',
      '@typescript-eslint/no-floating-promises': 'error',
      '@typescript-eslint/no-misused-promises': 'error',
      '@typescript-eslint/switch-exhaustiveness-check': 'error',
    },
  },
);
