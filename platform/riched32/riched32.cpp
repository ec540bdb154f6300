// The rich-text library: loading it is all that its users need.
