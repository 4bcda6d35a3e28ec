# The plot of bench/RESULTS.md: cost of each store operation against the
# length of the file. gnuplot -e "data='...'; out='...'" bench/cost.gp
set terminal pngcairo size 900,560 font "DejaVu Sans,11"
set output out
set title "One statement changed in CONFIG.SYS: time against file length"
set logscale xy
set xlabel "lines in the file (about 45 bytes each)"
set ylabel "milliseconds (median)"
set format x "%.0f"
set xrange [70:150000]
set xtics ("100" 100, "1,000" 1000, "10,000" 10000, "100,000" 100000)
set grid xtics ytics mytics
set key top left
plot data using 1:2 with linespoints lw 3 dt 2 pt 7 title "floor: read, write, flush, rename", \
     data using 1:9 with linespoints lw 3 dt 4 pt 6 title "durable floor: and flush the folder", \
     data using 1:3 with linespoints lw 3 dt 3 pt 5 title "sed -i (same change, no flush)", \
     data using 1:5 with linespoints lw 2 pt 9 title "WriteEntry, replace", \
     data using 1:6 with linespoints lw 2 pt 11 title "WriteEntry, append", \
     data using 1:7 with linespoints lw 2 pt 13 title "DeleteEntry", \
     data using 1:8 with linespoints lw 2 pt 15 title "InsertEntry", \
     data using 1:4 with linespoints lw 2 pt 1 title "ReadEntry"
