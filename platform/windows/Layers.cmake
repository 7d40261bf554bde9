# The window layer's files by layer, lowest first. A file includes headers of its own layer and
# of the layers below it, never of one above (tests/platform/WindowLayers.cmake checks it), and
# every file of the folder is in exactly one layer.
# The core comes in four layers of its own: the thread's state, the loop over it, the window
# objects, and the routing of input to them.
set(zobrel_windows_layers core_state core_loop core_objects core_routing operations controls)

# Handles, the thread's state, messages and styles: what knows no window object.
set(zobrel_windows_core_state
  MessageHandler.h
  Messages.h
  Styles.h
  WindowSystem.cpp WindowSystem.h
  WindowTable.cpp WindowTable.h)

# The message loop's filters, quit and idle steps.
set(zobrel_windows_core_loop
  IdleSteps.cpp IdleSteps.h
  MessageLoop.cpp MessageLoop.h)

# Window objects and their widgets, window classes, sent and posted messages, timers.
set(zobrel_windows_core_objects
  ClassRegistration.h
  MessageQueue.cpp MessageQueue.h
  WindowClass.cpp WindowClass.h
  WindowObject.cpp WindowObject.h
  WindowWidget.cpp WindowWidget.h)

# Key presses to the windows' messages, and the toolkit's own dialogs over them.
set(zobrel_windows_core_routing
  KeyRouting.cpp KeyRouting.h)

# Creating and destroying windows, the default procedure, geometry, painting, texts, focus; the
# table of control classes; what screen readers are told of each window; the class that programs derive their windows from.
set(zobrel_windows_operations
  Accessibility.cpp Accessibility.h
  ControlClass.cpp ControlClass.h
  IconImages.cpp IconImages.h
  WindowCreation.cpp WindowCreation.h
  WindowGeometry.cpp WindowGeometry.h
  WindowImpl.cpp WindowImpl.h
  WindowOperations.cpp WindowOperations.h
  WindowPainting.cpp)

# The standard controls, dialogs and the program's start and end.
set(zobrel_windows_controls
  ButtonControl.cpp
  ControlFont.cpp ControlFont.h
  Dialog.cpp Dialog.h DialogTemplate.h
  GuiProgram.cpp GuiProgram.h
  HelpAndVersion.cpp HelpAndVersion.h
  SessionBus.cpp SessionBus.h
  StandardControls.cpp StandardControls.h
  StaticControl.cpp
  StatusBar.cpp StatusBar.h
  TeardownDeadline.cpp TeardownDeadline.h)
