# The window layer's files by layer, lowest first, each layer in a folder of its own (the core's
# four under core/). A file includes headers of its own layer and of the layers below it, never of
# one above (tests/platform/WindowLayers.cmake checks it), and every file of the folder is in
# exactly one layer, in that layer's folder.
# The core comes in four layers of its own: the thread's state, the loop over it, the window
# objects, and the routing of input to them.
set(zobrel_windows_layers core_state core_loop core_objects core_routing operations controls)

# Handles, the thread's state, messages and styles: what knows no window object.
set(zobrel_windows_core_state
  core/state/MessageHandler.h
  core/state/Messages.h
  core/state/Styles.h
  core/state/WindowSystem.cpp core/state/WindowSystem.h
  core/state/WindowTable.cpp core/state/WindowTable.h)

# The message loop's filters, quit and idle steps.
set(zobrel_windows_core_loop
  core/loop/IdleSteps.cpp core/loop/IdleSteps.h
  core/loop/MessageLoop.cpp core/loop/MessageLoop.h)

# Window objects and their widgets, window classes, sent and posted messages, timers.
set(zobrel_windows_core_objects
  core/objects/ClassRegistration.h
  core/objects/MessageQueue.cpp core/objects/MessageQueue.h
  core/objects/WindowClass.cpp core/objects/WindowClass.h
  core/objects/WindowObject.cpp core/objects/WindowObject.h
  core/objects/WindowWidget.cpp core/objects/WindowWidget.h)

# Key presses to the windows' messages, the toolkit's own dialogs over them, and the X server's
# keyboard focus as such a dialog ends.
set(zobrel_windows_core_routing
  core/routing/DesktopFocus.cpp core/routing/DesktopFocus.h
  core/routing/KeyRouting.cpp core/routing/KeyRouting.h)

# Creating and destroying windows, the default procedure, geometry, painting, texts, focus; the
# table of control classes; what screen readers are told of each window; the class that programs derive their windows from.
set(zobrel_windows_operations
  operations/Accessibility.cpp operations/Accessibility.h
  operations/ControlClass.cpp operations/ControlClass.h
  operations/IconImages.cpp operations/IconImages.h
  operations/WindowCreation.cpp operations/WindowCreation.h
  operations/WindowGeometry.cpp operations/WindowGeometry.h
  operations/WindowImpl.cpp operations/WindowImpl.h
  operations/WindowOperations.cpp operations/WindowOperations.h
  operations/WindowPainting.cpp)

# The standard controls, dialogs and the program's start and end.
set(zobrel_windows_controls
  controls/ButtonControl.cpp
  controls/ControlFont.cpp controls/ControlFont.h
  controls/Dialog.cpp controls/Dialog.h controls/DialogTemplate.h
  controls/GuiProgram.cpp controls/GuiProgram.h
  controls/HelpAndVersion.cpp controls/HelpAndVersion.h
  controls/SessionBus.cpp controls/SessionBus.h
  controls/StandardControls.cpp controls/StandardControls.h
  controls/StaticControl.cpp
  controls/StatusBar.cpp controls/StatusBar.h
  controls/TeardownDeadline.cpp controls/TeardownDeadline.h)
