#pragma once

// Private to platform/: makes the application's style give the menu bar's overflow button its
// icon only once the button is drawn. The icon comes from an image file, and the first such
// file makes the toolkit look for and load all of its image-format plugins (about a millisecond
// at start-up); the button shows only when the menu bar is too narrow for its menus, which it
// rarely is. Everything else the style draws stays as it was. Call before the first menu bar
// is made; once is enough.
void DeferMenuBarOverflowIcon();
