// What a target cannot hold, found in the normalised document before anything is written:
// names that would meet a generated name, and values that cannot become Java. Each finding
// names the element to change; the native generator refuses the same (RULES.md).
import { gameHasSound } from '../catalogue/sounds';
import { temptItemId, temptItemProblem } from '../editors/entity';
import type { StudioProject } from '../project/types';
import { linkedGui, withoutResultReturns } from './forge-blocks';
import { blockProps, endsInReturn } from './java';
import { safeName, SOUND_FALLBACK, who } from './names';
import type { Flavour } from './output';

/** A spawn egg is an item of the mod: no block or item may have its name. */
function eggNames(p: StudioProject, flavour: Flavour): string[] {
  if (flavour === 'neoforge') return [];
  const own = new Map<string, string>([
    ...p.blocks.map((b) => [b.name, who.block(b.name)] as const),
    ...p.items.map((i) => [i.name, who.item(i.name)] as const),
  ]);
  return p.entities
    .filter((e) => e.spawnEgg !== false && own.has(`${e.name}_spawn_egg`))
    .map((e) => `${own.get(`${e.name}_spawn_egg`)} und ${who.egg(e.name)} würden beide „${e.name}_spawn_egg“ heißen`);
}

function propertyNames(p: StudioProject): string[] {
  const found: string[] = [];
  for (const b of p.blocks) {
    const seen = new Set<string>();
    for (const prop of blockProps(b)) {
      const name = safeName(prop.name);
      if (seen.has(name)) found.push(`${who.block(b.name)}: zwei Blockstate-Eigenschaften würden beide „${name}“ heißen`);
      seen.add(name);
    }
  }
  return found;
}

/** A block that opens its screen after the right click: a return left in the click would end before it. */
function returnsBeforeScreen(p: StudioProject, flavour: Flavour): string[] {
  if (flavour !== 'forge') return [];
  return p.blocks
    .filter((b) => linkedGui(p, b) && endsInReturn(withoutResultReturns(String(b.onRightClick ?? ''))))
    .map(
      (b) =>
        `${who.block(b.name)}: „Bei Rechtsklick“ endet mit return, danach öffnet der Block sein GUI „${linkedGui(p, b)!.name}“ – dieser Code würde nie erreicht`,
    );
}

/** A tempt goal's item the field would refuse: a typed text that is no item id cannot become Java. */
function temptItems(p: StudioProject, flavour: Flavour): string[] {
  if (flavour === 'neoforge') return [];
  return p.entities.flatMap((e) =>
    (e.aiGoals ?? [])
      .filter((g) => g.kind === 'tempt' && String(g.params?.item ?? '').trim() && !temptItemId(g.params?.item))
      .map((g) => `${who.entity(e.name)}: ${temptItemProblem(g.params?.item)}`),
  );
}

/** An entity's sounds must exist: the project's own (the export names it) or the game's. */
function entitySounds(p: StudioProject, flavour: Flavour): string[] {
  if (flavour === 'neoforge') return [];
  const own = new Set((p.customSounds ?? []).map((s) => s.name));
  return p.entities.flatMap((e) =>
    (['ambient', 'hurt', 'death'] as const).flatMap((slot) => {
      const ref = String(e.sounds?.[slot] ?? '').trim();
      if (!ref) return [];
      if (ref.startsWith('custom:'))
        return own.has(safeName(ref.slice(7), SOUND_FALLBACK))
          ? []
          : [`${who.entity(e.name)}: der Sound „${ref}“ ist kein Sound des Projekts`];
      return gameHasSound(ref) ? [] : [`${who.entity(e.name)}: den Sound „${ref}“ gibt es im Spiel nicht`];
    }),
  );
}

/** Every reason the target cannot take the normalised document; none when it can. */
export function documentProblems(p: StudioProject, flavour: Flavour): string[] {
  return [
    ...eggNames(p, flavour),
    ...propertyNames(p),
    ...returnsBeforeScreen(p, flavour),
    ...temptItems(p, flavour),
    ...entitySounds(p, flavour),
  ];
}
