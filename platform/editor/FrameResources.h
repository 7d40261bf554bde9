#pragma once

#include "platform/Types.h"
#include "platform/editor/AcceleratorTable.h"
#include "platform/editor/MenuTemplate.h"
#include "platform/editor/ToolbarTemplate.h"
#include "platform/windows/core/state/Messages.h"

// The frame resources by id: menus, accelerator tables and toolbars. The templates refer to
// the program's constant tables, which outlive every window. Registering an id again replaces
// what it held.

void RegisterMenuResource(int id, MenuTemplate menu);
const MenuTemplate* FindMenuResource(int id);

void RegisterToolbarResource(int id, ToolbarTemplate toolbar);
const ToolbarTemplate* FindToolbarResource(int id);

using HACCEL = const AcceleratorTable*;
void RegisterAcceleratorResource(int id, AcceleratorTable table);
HACCEL LoadAcceleratorsW(HINSTANCE instance, int id);

// A key press that matches an entry of the table (its modifiers exactly) sends WM_COMMAND with
// the entry's command and the code 1 to the window. Returns nonzero when it did.
int TranslateAcceleratorW(HWND hwnd, HACCEL table, MSG* message);
