// Every studio view, editor and dialog (with a project full of awkward data) at the smallest
// window the launcher allows, in both languages of the frame around it.
import { layoutSuite } from './lib/layout-suite';

layoutSuite([[940, 620]], true);
