// References between a project's elements, driven through the studio's editors in a real
// browser: a rename follows into the recipe that uses the item, deleting the item names that
// recipe first and marks it afterwards, and Export and Build JAR refuse the project naming the
// missing item.
import type { Locator } from "playwright-core";
import { describe, expect, it } from "vitest";
import { choose } from "./lib/controls";
import { fakePageSuite, storageSettled, type FakePage } from "./lib/browser";
import { STUDIO_CORE } from "./lib/studio";

const suite = fakePageSuite("kilnworks/");

/**
 * A question once it has risen: what is faint in it or around it, and whether the card itself
 * is what lies at its centre (nothing of the page drawn over it).
 */
function howItStands(ask: Locator) {
  return ask.evaluate(async (card) => {
    await Promise.all(card.getAnimations().map((a) => a.finished));
    const faint: string[] = [];
    for (let el: Element | null = card; el; el = el.parentElement) {
      const opacity = getComputedStyle(el).opacity;
      if (opacity !== "1")
        faint.push(`${el.tagName} ${el.className}: ${opacity}`);
    }
    const r = card.getBoundingClientRect();
    const centre = document.elementFromPoint(
      r.left + r.width / 2,
      r.top + r.height / 2,
    );
    return { faint, onTop: card.contains(centre) };
  });
}

async function project(): Promise<FakePage> {
  const f = await suite.start(STUDIO_CORE);
  await f.page
    .getByRole("button", { name: /^(Neues Projekt|Projekt erstellen)$/ })
    .first()
    .click();
  await f.page.getByLabel("Projekt Name").fill("Ruby Mod");
  await f.page.getByLabel(/^Mod ID/).fill("ruby");
  await f.page.getByLabel("Author").fill("Alex");
  await f.page.getByRole("button", { name: "Erstellen", exact: true }).click();
  await f.page.getByText("Übersicht").waitFor();
  return f;
}

async function saved(f: FakePage): Promise<any> {
  await storageSettled(f.page);
  return f.page.evaluate(
    () =>
      JSON.parse(localStorage.getItem("kilnworks-storage") ?? "{}").state
        .currentProject,
  );
}

const save = (f: FakePage) =>
  f.page.getByRole("button", { name: "Speichern", exact: true }).click();
const view = (f: FakePage, tab: string) =>
  f.page.getByRole("button", { name: tab, exact: true }).click();

async function item(f: FakePage, name: string) {
  await view(f, "Items");
  await f.page.getByRole("button", { name: "Neu", exact: true }).click();
  await f.page.getByLabel("Item Name *").fill(name);
  await f.page.getByLabel("Anzeigename *").fill("Juwel");
  await save(f);
  await f.page.locator("li", { hasText: "Juwel" }).waitFor();
}

async function recipe(f: FakePage, name: string, result: string) {
  await view(f, "Gameplay");
  await f.page
    .locator("header", {
      has: f.page.getByRole("heading", { name: /^Rezepte/ }),
    })
    .getByRole("button", { name: "Neu" })
    .click();
  await f.page.getByLabel("Rezeptname *").fill(name);
  await f.page.getByLabel("Ergebnis", { exact: true }).fill(result);
  await f.page.getByRole("button", { name: "Feld 1", exact: true }).click();
  await f.page.getByLabel("Suchen...").fill("minecraft:diamond");
  await f.page.getByLabel("Suchen...").press("Enter");
  await save(f);
  await f.page.getByRole("heading", { name: /^Rezepte/ }).waitFor();
}

describe("references between elements", () => {
  it("a rename follows, a delete asks naming the recipe, and export and build refuse the missing item", async () => {
    const f = await project();
    await item(f, "gem");
    await recipe(f, "gem_block", "ruby:gem");
    await f.page.getByText("→ gem x1").waitFor();

    // The item editor saves a new name: the recipe follows it.
    await view(f, "Items");
    await f.page
      .locator("li", { hasText: "Juwel" })
      .getByRole("button")
      .first()
      .click();
    await f.page.getByLabel("Item Name *").fill("juwel");
    await save(f);
    await view(f, "Gameplay");
    await f.page.getByText("→ juwel x1").waitFor();
    expect((await saved(f)).recipes[0].result).toBe("ruby:juwel");

    // Deleting the item names the recipe first; kept anyway, the recipe is marked.
    await view(f, "Items");
    await f.page
      .locator("li", { hasText: "Juwel" })
      .getByRole("button", { name: "Löschen" })
      .click();
    const ask = f.page.getByRole("alertdialog");
    await ask
      .getByText("Rezept „gem_block“ (Ergebnis)", { exact: false })
      .waitFor();
    expect(await howItStands(ask)).toEqual({ faint: [], onTop: true });
    await ask.getByRole("button", { name: "Trotzdem löschen" }).click();
    await ask.waitFor({ state: "detached" });
    expect((await saved(f)).items).toEqual([]);
    await view(f, "Gameplay");
    await f.page
      .locator("li", { hasText: "gem_block" })
      .getByText("Verweis fehlt")
      .waitFor();

    // Export and Build JAR refuse it, naming the recipe, the place and the missing item.
    const refusal =
      "Rezept „gem_block“ verweist bei „Ergebnis“ auf „ruby:juwel“";
    await f.page.getByRole("button", { name: "Export", exact: true }).click();
    await f.page.getByRole("button", { name: "Exportieren" }).click();
    await f.page.getByText(refusal, { exact: false }).waitFor();
    await f.page.keyboard.press("Escape");
    await f.page.getByRole("button", { name: "Build JAR" }).click();
    await f.page.getByRole("button", { name: "Build starten" }).click();
    await f.page
      .getByText(`Das Projekt verweist auf Fehlendes: ${refusal}`, {
        exact: false,
      })
      .waitFor();
    // Refused before anything was built: the dialog does not call it a failed build.
    expect(
      await f.page.getByText("Build nicht möglich", { exact: true }).count(),
    ).toBe(2);
    expect(
      await f.page.getByText("Build fehlgeschlagen", { exact: true }).count(),
    ).toBe(0);
    expect(await f.calls("export_project_as_jar")).toEqual([]);
  });

  it("a procedure that gives the spawn egg of a deleted entity carries the mark the question promised", async () => {
    const f = await project();
    await view(f, "Entities");
    await f.page.getByRole("button", { name: "Neu", exact: true }).click();
    await f.page.getByLabel("Entity Name *").fill("golem");
    await f.page.getByLabel("Anzeigename *").fill("Golem");
    await save(f);
    await f.page.locator("li", { hasText: "Golem" }).waitFor();

    await view(f, "Prozeduren");
    await f.page.getByRole("button", { name: "Neue Prozedur" }).click();
    await f.page.getByLabel("Name", { exact: true }).fill("Ei");
    await choose(f.page.getByLabel("Aktion"), "give");
    await f.page.getByRole("button", { name: "+ Hinzufügen" }).click();
    await f.page.getByRole("button", { name: /^1 item/ }).click();
    // The picker offers the entity's spawn egg among the project's items.
    await f.page.getByLabel("Suchen...").fill("golem");
    await f.page.getByRole("option", { name: /Golem \(Spawn-Ei\)/ }).click();
    await expect
      .poll(async () => (await saved(f)).procedures?.[0]?.actions?.[0]?.params?.item)
      .toBe("ruby:golem_spawn_egg");
    expect(await f.page.getByText("Verweis fehlt").count()).toBe(0);

    await view(f, "Entities");
    await f.page.locator("li", { hasText: "Golem" }).getByRole("button", { name: "Löschen" }).click();
    const ask = f.page.getByRole("alertdialog");
    await ask.getByText("Prozedur „Ei“ (Item geben)", { exact: false }).waitFor();
    await ask.getByText("werden als fehlend markiert", { exact: false }).waitFor();
    await ask.getByRole("button", { name: "Trotzdem löschen" }).click();
    await ask.waitFor({ state: "detached" });

    // Marked in the list of procedures and at the action that gives the egg.
    await view(f, "Prozeduren");
    const row = f.page.locator("aside li button", { hasText: "1 Aktion(en)" });
    await row.getByText("Verweis fehlt").waitFor();
    expect(await row.getByRole("status").getAttribute("data-tip")).toBe(
      "Fehlt im Projekt – Item geben: ruby:golem_spawn_egg",
    );
    await row.click();
    await f.page.locator(".param", { hasText: "item" }).getByText("Verweis fehlt").waitFor();
  });
});
