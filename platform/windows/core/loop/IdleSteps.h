#pragma once

// Private to platform/: when the message loop's idle steps run.

// A message came from the queue or from input: the idle steps run once it has emptied, unless
// a modal loop runs then, which holds them back until ResumeIdle.
void NoteActivity();
// Runs the idle steps that were held back while a modal loop ran.
void ResumeIdle();
