# The window layer's files by layer, lowest first. A file includes headers of its own layer and
# of the layers below it, never of one above (tests/platform/WindowLayers.cmake checks it), and
# every file of the folder is in exactly one layer.
set(zobrel_windows_layers core operations controls)

# Handles, window objects, the class table, queues, timers and key routing.
set(zobrel_windows_core
  MessageHandler.h
  MessageLoop.cpp MessageLoop.h
  MessageQueue.cpp MessageQueue.h
  Messages.h
  Styles.h
  WindowClass.cpp WindowClass.h
  WindowObject.cpp WindowObject.h
  WindowSystem.cpp WindowSystem.h
  WindowTable.cpp WindowTable.h
  WindowWidget.cpp WindowWidget.h)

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
  StandardControls.cpp StandardControls.h
  StaticControl.cpp
  StatusBar.cpp StatusBar.h
  TeardownDeadline.cpp TeardownDeadline.h)
