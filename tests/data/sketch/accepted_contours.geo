%1
g41
x0 y10
x0 y0
x20 y0
x20 y10
fe 2

%3
x0 y0
x5 y5
