// What the entity editor calls each AI goal and goal parameter: the studio's German name, with
// the English one beside it for modders who know the game's code. The stored kinds and keys
// stay as they are; an unknown one is shown as it is stored.

export interface GoalLabel {
  de: string;
  en: string;
}

export const GOAL_LABELS: Readonly<Record<string, GoalLabel>> = {
  float: { de: 'Schwimmen (nicht untergehen)', en: 'Float in water' },
  randomStroll: { de: 'Zufällig umherlaufen', en: 'Wander around' },
  lookAtPlayer: { de: 'Spieler anschauen', en: 'Look at player' },
  randomLook: { de: 'Sich umschauen', en: 'Look around' },
  meleeAttack: { de: 'Nahkampf-Angriff', en: 'Melee attack' },
  panic: { de: 'Panik bei Schaden', en: 'Panic when hurt' },
  avoidPlayer: { de: 'Spieler meiden', en: 'Avoid player' },
  tempt: { de: 'Mit Item anlocken lassen', en: 'Tempted by item' },
  followParent: { de: 'Eltern folgen', en: 'Follow parent' },
  leapAtTarget: { de: 'Auf Ziel springen', en: 'Leap at target' },
  targetPlayer: { de: 'Spieler als Ziel wählen', en: 'Target player' },
  hurtByTarget: { de: 'Angreifer als Ziel wählen', en: 'Target attacker' },
};

export const GOAL_PARAM_LABELS: Readonly<Record<string, GoalLabel>> = {
  speed: { de: 'Tempo', en: 'speed' },
  range: { de: 'Reichweite (Blöcke)', en: 'range' },
  distance: { de: 'Abstand (Blöcke)', en: 'distance' },
  walk: { de: 'Tempo beim Gehen', en: 'walk' },
  sprint: { de: 'Tempo beim Rennen', en: 'sprint' },
  item: { de: 'Lock-Item', en: 'item' },
  yd: { de: 'Sprunghöhe', en: 'yd' },
};

export const goalLabel = (kind: string): GoalLabel => GOAL_LABELS[kind] ?? { de: kind, en: kind };
export const goalParamLabel = (key: string): GoalLabel => GOAL_PARAM_LABELS[key] ?? { de: key, en: key };
