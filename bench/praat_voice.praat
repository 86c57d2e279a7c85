# Praat's side of the signal comparison: the pitch track over the range our
# measures search (C2 to C7), then local jitter and shimmer from the periods it
# finds, as a phonetician would measure them. Run: praat --run praat_voice.praat FILE
form Voice measures
  sentence File
endform
sound = Read from file: file$
pitch = To Pitch: 0, 65.40639, 2093.005
selectObject: sound, pitch
periods = To PointProcess (cc)
jitter = Get jitter (local): 0, 0, 0.0001, 0.02, 1.3
selectObject: sound, periods
shimmer = Get shimmer (local): 0, 0, 0.0001, 0.02, 1.3, 1.6
selectObject: pitch
variance = Get standard deviation: 0, 0, "Hertz"
writeInfoLine: "jitter ", jitter, " shimmer ", shimmer, " pitch sd ", variance
