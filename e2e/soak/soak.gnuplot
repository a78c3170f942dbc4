# The soak's record, a panel per kind of figure; `csv` and `out` are set on the command line.
set terminal pngcairo size 1400,1000 font ',10'
set output out
set datafile separator ','
set key top left
set grid
set xlabel 'minutes'
set multiplot layout 3,2 title 'Plumwick Pet soak: the whole process tree, a sample a minute'
set title 'memory'
set ylabel 'MiB'
plot csv using 'minutes':'pssMiB' with lines lw 2 title 'PSS of the program tree', '' using 'minutes':'anonMiB' with lines title 'its anonymous memory'
set title 'CPU'
set ylabel '% of a core'
plot csv using 'minutes':'cpuPercent' with lines title 'program tree', '' using 'minutes':'xvfbCpuPercent' with lines title 'Xvfb', '' using 'minutes':'load' with lines dt 2 title 'load average'
set title 'held by the processes'
set ylabel 'count'
plot csv using 'minutes':'fds' with lines title 'fds', '' using 'minutes':'threads' with lines title 'threads', '' using 'minutes':'processes' with lines title 'processes'
set title 'X resources of the program''s clients'
set ylabel 'count'
plot csv using 'minutes':'xWindows' with lines title 'xWindows', '' using 'minutes':'xPixmaps' with lines title 'xPixmaps', '' using 'minutes':'xPictures' with lines title 'xPictures', '' using 'minutes':'xGcs' with lines title 'xGcs'
set title 'X pixmap memory'
set ylabel 'KiB'
plot csv using 'minutes':'xPixmapKiB' with lines title 'xPixmapKiB'
set title 'page'
set ylabel 'DOM nodes'
plot csv using 'minutes':'domNodes' with lines title 'domNodes'
unset multiplot

