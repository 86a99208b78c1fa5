#pragma once

// The main window's tool path: program elements and the process interpreter.
// A base of the main window's form, so that the interpreter and the NC
// generators build and are tested without the main window.
class TFormaProgram {
public:
};
