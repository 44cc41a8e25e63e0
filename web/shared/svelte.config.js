// Empty on purpose: Svelte reads TypeScript in components by itself, and a front end's type
// check reads this file from here even when web/shared has no packages installed, so it may
// import none.
export default {};
