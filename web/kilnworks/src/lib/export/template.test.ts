import { describe, expect, it } from 'vitest';
import { each, fill, TemplateError } from './template';

describe('fill', () => {
  it('puts every value in its placeholders and copies values as they are', () => {
    expect(fill('class {{name}} { int x = {{n}}; } // {{name}}', { name: 'Ruby', n: '{{n}}' })).toBe(
      'class Ruby { int x = {{n}}; } // Ruby',
    );
    expect(fill('no placeholders { }', {})).toBe('no placeholders { }');
    expect(fill('{{a}}{{b}}{{c}}', { a: '', b: 7, c: false })).toBe('7false');
  });

  it.each([
    ['{{name}}', {}, /no value for \{\{name\}\}/],
    ['{{name}}', { nmae: 'x' }, /no value/],
    ['{{toString}}', {}, /no value/],
    ['text', { unused: 'x' }, /'unused' has no placeholder/],
    ['{{name}', { name: 'x' }, /unclosed placeholder at offset 0/],
  ])('refuses %j with %j', (tmpl, slots, message) => {
    expect(() => fill(tmpl, slots)).toThrow(TemplateError);
    expect(() => fill(tmpl, slots)).toThrow(message);
  });

  it('joins pieces', () => {
    expect(each(['a', 'b'], (x, i) => `${i}${x}\n`)).toBe('0a\n1b\n');
  });
});
