// Anchors the precompiled GoogleTest header that every test executable shares.
