#pragma once

#include "platform/Types.h"
#include "platform/editor/AcceleratorTable.h"
#include "platform/editor/MenuTemplate.h"
#include "platform/editor/ToolbarTemplate.h"

#include <string_view>

// The editor's resources by id: menu, accelerators and toolbar share the frame's id.
inline constexpr WORD IDR_MAINFRAME = 128;
inline constexpr WORD IDD_ABOUTBOX = 100;
inline constexpr WORD IDD_FORM = 1000;
inline constexpr WORD IDB_ABOUT = 101;

const MenuTemplate& EditorMenu();
AcceleratorTable EditorAccelerators();
const ToolbarTemplate& EditorToolbar();

// Puts the editor's resources into the platform's tables; call once before any window.
void RegisterEditorResources();

// The string table: before the line break the status-bar prompt, after it the tooltip.
// Empty for an id the table does not hold.
std::u16string_view EditorString(UINT id);
