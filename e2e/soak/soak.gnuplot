# The soak's record, a panel per kind of figure; `csv` and `out` are set on the command line.
set terminal pngcairo size 1400,1000 font ',10'
set output out
set datafile separator ','
set key autotitle columnhead top left
set grid
set xlabel 'minutes'
set multiplot layout 3,2 title 'Plumwick Pet soak: the whole process tree, a sample a minute'
set title 'memory'
set ylabel 'PSS (MiB)'
plot csv using 'minutes':'pssMiB' with lines lw 2
set title 'CPU'
set ylabel '% of a core'
plot csv using 'minutes':'cpuPercent' with lines, '' using 'minutes':'xvfbCpuPercent' with lines, '' using 'minutes':'load' with lines dt 2 title 'load average'
set title 'held by the processes'
set ylabel 'count'
plot csv using 'minutes':'fds' with lines, '' using 'minutes':'threads' with lines, '' using 'minutes':'processes' with lines
set title 'X resources of the program''s clients'
set ylabel 'count'
plot csv using 'minutes':'xWindows' with lines, '' using 'minutes':'xPixmaps' with lines, '' using 'minutes':'xPictures' with lines, '' using 'minutes':'xGcs' with lines
set title 'X pixmap memory'
set ylabel 'KiB'
plot csv using 'minutes':'xPixmapKiB' with lines
set title 'page'
set ylabel 'DOM nodes'
plot csv using 'minutes':'domNodes' with lines
unset multiplot
