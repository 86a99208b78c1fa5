#pragma once
// The data window's text services: the keyword value reader with its value
// tables and variables, number text, and the cycle records.

class DataTextServices {
public:
};
