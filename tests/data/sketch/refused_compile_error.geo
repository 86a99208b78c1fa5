%1
x0 y0
x10 y0 cf-2
x5 y0
